// The encodings on POSIX: the console's is the character set of the locale the terminal was
// started with, and the printer follows the console.
#include "platform/encoding.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

namespace platform {
namespace {

// True when a locale name such as "ja_JP.UTF-8" or "C.utf8" names the UTF-8 character set.
bool names_utf8(const char* locale) {
  const char* dot = strchr(locale, '.');
  if (dot == nullptr) return false;
  std::string codeset(dot + 1, strcspn(dot + 1, "@"));
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

}  // namespace

// The locale's character set. A locale that is named but not installed on this machine still
// tells what the terminal sends, so its name decides. The C locale is put back afterwards: no
// other byte rule of the programs depends on the locale.
Encoding console_own_encoding() {
  bool utf8;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  } else {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      name = getenv(variable);
      if (name != nullptr && name[0] != '\0') break;
    }
    utf8 = name != nullptr && names_utf8(name);
  }
  setlocale(LC_CTYPE, "C");
  return utf8 ? Encoding::utf8 : Encoding::sjis;
}

Encoding printer_own_encoding(Encoding console) {
  return console;
}

}  // namespace platform
