#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/encoding.h"
#include "platform/extended_precision.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// How a standard stream takes the programs' Shift JIS bytes.
enum class Form {
  bytes,  // as they are (Shift JIS), or converted to UTF-8 on a UTF-8 console
  wide,   // a console window of another code page: its wide-character interface
};

struct Output {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool is_console = false;
  bool terminal_sequences = false;  // the console itself carries out ESC [2J
  Form form = Form::bytes;
};

Output out, err;
bool streams_open = false;
std::string out_buffer;
bool out_failed = false;
bool end_when_reader_leaves = false;
constexpr UINT kReaderLeftStatus = 141;
ShiftJisToUtf8 out_converter;

constexpr std::string_view kEraseDisplay = "\x1b[2J";
constexpr std::string_view kCursorHome = "\x1b[H";

bool is_console(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// A console window whose code page is neither Shift JIS nor UTF-8 gets the characters in wide form,
// unless ROOF_ENCODING asks for bytes of one encoding.
Form form_of(const Output& o) {
  if (!o.is_console) return Form::bytes;
  const char* set = getenv("ROOF_ENCODING");
  if (set != nullptr && set[0] != '\0') return Form::bytes;
  UINT page = GetConsoleOutputCP();
  return page == 932 || page == CP_UTF8 ? Form::bytes : Form::wide;
}

Output open_output(DWORD which) {
  Output o;
  o.handle = GetStdHandle(which);
  o.is_console = is_console(o.handle);
  if (o.is_console) {
    DWORD mode = 0;
    GetConsoleMode(o.handle, &mode);
    o.terminal_sequences = SetConsoleMode(
        o.handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  o.form = form_of(o);
  return o;
}

// The standard streams as this process has them; a program that writes before init_process (a
// test of the frame alone) gets them too.
void open_streams() {
  if (streams_open) return;
  out = open_output(STD_OUTPUT_HANDLE);
  err = open_output(STD_ERROR_HANDLE);
  streams_open = true;
}

// Writes all bytes; false on the first failure.
bool write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20)), done = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &done, nullptr)) {
      DWORD error = GetLastError();
      bool reader_gone = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
      if (reader_gone && end_when_reader_leaves) ExitProcess(kReaderLeftStatus);
      return false;
    }
    if (done == 0) return false;
    bytes.remove_prefix(done);
  }
  return true;
}

bool write_wide(HANDLE handle, const std::wstring& text) {
  std::wstring_view left = text;
  while (!left.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1 << 14)), done = 0;
    if (!WriteConsoleW(handle, left.data(), chunk, &done, nullptr) || done == 0) return false;
    left.remove_prefix(done);
  }
  return true;
}

// Clears a console that does not carry out terminal sequences through its own interface: every
// cell blank, the cursor at the top left.
bool clear_console(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handle, &info)) return false;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y), done;
  COORD top_left = {0, 0};
  FillConsoleOutputCharacterW(handle, L' ', cells, top_left, &done);
  FillConsoleOutputAttribute(handle, info.wAttributes, cells, top_left, &done);
  return SetConsoleCursorPosition(handle, top_left) != 0;
}

// Writes text already in the stream's encoding (Shift JIS or UTF-8; UTF-8 for the wide form).
bool write_text(const Output& o, std::string_view text) {
  if (o.form == Form::bytes) return write_all(o.handle, text);
  return write_wide(o.handle, utf8_to_wide(text));
}

// Writes encoded text to a stream; on a console each screen clear also puts the cursor at the top
// left, as the suite's console did. Files and pipes get the bytes unchanged.
bool write_out(const Output& o, std::string_view text) {
  if (!o.is_console) return write_all(o.handle, text);
  for (std::size_t at = text.find(kEraseDisplay); at != std::string_view::npos;
       at = text.find(kEraseDisplay)) {
    if (!write_text(o, text.substr(0, at))) return false;
    bool cleared = o.terminal_sequences
                       ? write_text(o, std::string(kEraseDisplay) + std::string(kCursorHome))
                       : clear_console(o.handle);
    if (!cleared) return false;
    text.remove_prefix(at + kEraseDisplay.size());
  }
  return write_text(o, text);
}

// The stream's encoding of Shift JIS bytes: Shift JIS itself, or UTF-8 for a UTF-8 console and for
// the wide form.
bool converts(const Output& o) {
  return o.form == Form::wide || console_encoding() == Encoding::utf8;
}

void write_buffer(bool complete) {
  if (out_failed) {
    out_buffer.clear();
    return;
  }
  if (!converts(out)) {
    if (!out_buffer.empty()) out_failed = !write_out(out, out_buffer);
  } else {
    std::string utf8;
    out_converter.convert(out_buffer, utf8);
    if (complete) out_converter.finish(utf8);
    if (!utf8.empty()) out_failed = !write_out(out, utf8);
  }
  out_buffer.clear();
}

// Reads one byte; 1 for a byte, 0 at end of input, -1 on error. The writer of a pipe having gone
// is its end.
int read_byte(HANDLE in, char& c) {
  DWORD got = 0;
  if (ReadFile(in, &c, 1, &got, nullptr)) return got == 1 ? 1 : 0;
  DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
}

// A disk file can be read in blocks and its position put back just after the line end. Keeps at
// most `keep` + 1 bytes of the line (the extra one may be the CR of CR LF).
LineRead read_line_seekable(HANDLE in, std::string& raw, bool& got_any, std::size_t keep) {
  char block[512];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(in, block, sizeof block, &n, nullptr)) {
      return GetLastError() == ERROR_HANDLE_EOF
                 ? (got_any ? LineRead::line : LineRead::end_of_input)
                 : LineRead::failed;
    }
    if (n == 0) return got_any ? LineRead::line : LineRead::end_of_input;
    got_any = true;
    std::string_view got(block, n);
    std::size_t end = got.find('\n');
    std::string_view line_part = got.substr(0, end);
    raw.append(line_part.substr(0, keep + 1 - std::min(raw.size(), keep + 1)));
    if (end == std::string_view::npos) continue;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(got.size() - end - 1);
    if (back.QuadPart < 0 && !SetFilePointerEx(in, back, nullptr, FILE_CURRENT))
      return LineRead::failed;
    return LineRead::line;
  }
}

// A pipe: one byte at a time, so nothing of the next line is taken from a program started next.
LineRead read_line_bytes(HANDLE in, std::string& raw, bool& got_any, std::size_t keep) {
  for (;;) {
    char c;
    int n = read_byte(in, c);
    if (n < 0) return LineRead::failed;
    if (n == 0) return got_any ? LineRead::line : LineRead::end_of_input;
    got_any = true;
    if (c == '\n') return LineRead::line;
    if (raw.size() <= keep) raw.push_back(c);  // one extra byte may be the CR of CR LF
  }
}

// A console window: its own line editing gives a typed line in wide characters, whatever its code
// page; it comes back as UTF-8. The rest of a line longer than kept is read and dropped.
LineRead read_line_console(HANDLE in, std::string& utf8, bool& got_any, std::size_t keep) {
  std::wstring line;
  for (;;) {
    wchar_t chunk[256];
    DWORD n = 0;
    if (!ReadConsoleW(in, chunk, 256, &n, nullptr)) return LineRead::failed;
    if (n == 0) break;
    got_any = true;
    std::wstring_view got(chunk, n);
    std::size_t end = got.find(L'\n');
    if (line.size() <= keep) line.append(got.substr(0, std::min(end, keep + 1 - line.size())));
    if (end != std::wstring_view::npos) break;
  }
  if (!got_any) return LineRead::end_of_input;
  utf8 = wide_to_utf8(line);
  return LineRead::line;
}

}  // namespace

void init_process() {
  use_extended_precision();
  // What a program writes through the C library's streams (ROOFCALC's drawings) goes out byte for
  // byte, as on POSIX: no LF becomes CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  streams_open = false;
  open_streams();
  std::string bad_setting = select_encodings();
  if (!bad_setting.empty()) {
    bad_setting += '\n';
    write_all(err.handle, bad_setting);
    ExitProcess(2);
  }
}

void end_when_output_reader_leaves() {
  end_when_reader_leaves = true;
}

void console_write(std::string_view bytes) {
  open_streams();
  out_buffer.append(bytes);
  if (out_buffer.size() >= kConsoleBufferBytes) write_buffer(false);
}

bool console_flush() {
  open_streams();
  write_buffer(true);
  return !out_failed;
}

LineRead console_read_line(std::string& line, std::size_t capacity, std::string* typed) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  bool window = is_console(in);
  // A console window's line always comes as UTF-8; a UTF-8 character takes at most four bytes for
  // each Shift JIS byte it gives.
  bool utf8 = window || console_encoding() == Encoding::utf8;
  std::size_t keep = utf8 ? 4 * capacity : capacity;
  std::string raw;
  bool got_any = false;
  LineRead result;
  if (window)
    result = read_line_console(in, raw, got_any, keep);
  else if (GetFileType(in) == FILE_TYPE_DISK)
    result = read_line_seekable(in, raw, got_any, keep);
  else
    result = read_line_bytes(in, raw, got_any, keep);
  if (result == LineRead::failed) return result;
  if (!raw.empty() && raw.back() == '\r' && result == LineRead::line) raw.pop_back();
  keep_typed_line(raw, utf8, capacity, line);
  // The line as typed is in the console's encoding, as the command interpreter is given it.
  if (utf8 && console_encoding() == Encoding::sjis) raw = line;
  if (typed != nullptr) *typed = std::move(raw);
  return result;
}

void error_write(std::string_view bytes) {
  console_flush();
  if (!converts(err)) {
    write_out(err, bytes);
    return;
  }
  write_out(err, utf8_of(bytes));
}

}  // namespace platform
