// The encodings on Windows: a console window at code page 65001 is UTF-8, every other console and
// every redirected stream Shift JIS; the printer takes Shift JIS.
#include "platform/encoding.h"

#include <windows.h>

namespace platform {

Encoding console_own_encoding() {
  DWORD mode;
  bool window = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  return window && GetConsoleOutputCP() == CP_UTF8 ? Encoding::utf8 : Encoding::sjis;
}

Encoding printer_own_encoding(Encoding) {
  return Encoding::sjis;
}

}  // namespace platform
