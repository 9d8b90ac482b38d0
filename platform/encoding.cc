#include "platform/encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <strings.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kCodePage = "CP932";
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);

Encoding console = Encoding::sjis;
Encoding printer = Encoding::sjis;
iconv_t to_utf8 = kNotOpen;    // Shift JIS to UTF-8: console and printer output
iconv_t from_utf8 = kNotOpen;  // UTF-8 to Shift JIS: typed lines

// A setting's value; unset and empty both leave `fallback`. False for any other value.
bool read_setting(const char* name, Encoding fallback, Encoding& encoding) {
  const char* value = getenv(name);
  encoding = fallback;
  if (value == nullptr || value[0] == '\0') return true;
  if (strcmp(value, "sjis") == 0) return encoding = Encoding::sjis, true;
  if (strcmp(value, "utf-8") == 0) return encoding = Encoding::utf8, true;
  return false;
}

// True when a locale name such as "ja_JP.UTF-8" or "C.utf8" names the UTF-8 character set.
bool names_utf8(const char* locale) {
  const char* dot = strchr(locale, '.');
  if (dot == nullptr) return false;
  std::string codeset(dot + 1, strcspn(dot + 1, "@"));
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

// The locale's character set. A locale that is named but not installed on this machine still
// tells what the terminal sends, so its name decides. The C locale is put back afterwards: no
// other byte rule of the programs depends on the locale.
Encoding locale_encoding() {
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

std::string bad_setting(const char* name) {
  return std::string(name) + "=\"" + getenv(name) +
         "\" is not an accepted value: use sjis or utf-8";
}

// Opens a conversion once; false when the C library has no code page 932.
bool open_conversion(iconv_t& cd, const char* to, const char* from) {
  if (cd == kNotOpen) cd = iconv_open(to, from);
  return cd != kNotOpen;
}

// The length of the UTF-8 sequence that starts `bytes`, or 0 when its bytes cannot form one.
std::size_t sequence_length(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(0);
  std::size_t n = lead < 0x80   ? 1
                  : lead < 0xC2 ? 0
                  : lead < 0xE0 ? 2
                  : lead < 0xF0 ? 3
                  : lead < 0xF5 ? 4
                                : 0;
  if (n == 0 || n > bytes.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// The Shift JIS form of one UTF-8 character; kUnconvertible when Shift JIS has none.
std::string sjis_of(std::string_view character) {
  char in[4], out[8];
  std::memcpy(in, character.data(), character.size());
  char* inp = in;
  char* outp = out;
  std::size_t in_left = character.size(), out_left = sizeof out;
  if (iconv(from_utf8, &inp, &in_left, &outp, &out_left) == static_cast<std::size_t>(-1)) {
    iconv(from_utf8, nullptr, nullptr, nullptr, nullptr);
    return std::string(1, kUnconvertible);
  }
  return std::string(out, static_cast<std::size_t>(outp - out));
}

}  // namespace

std::string select_encodings() {
  // The locale is asked only when the console setting leaves it open.
  const char* set = getenv("ROOF_ENCODING");
  Encoding from_locale = set == nullptr || set[0] == '\0' ? locale_encoding() : Encoding::sjis;
  if (!read_setting("ROOF_ENCODING", from_locale, console)) return bad_setting("ROOF_ENCODING");
  if (!read_setting("ROOF_PRINTER_ENCODING", console, printer))
    return bad_setting("ROOF_PRINTER_ENCODING");
  bool opened = true;
  if (console == Encoding::utf8 || printer == Encoding::utf8)
    opened = open_conversion(to_utf8, "UTF-8", kCodePage);
  if (console == Encoding::utf8) opened = opened && open_conversion(from_utf8, kCodePage, "UTF-8");
  if (!opened) {
    return std::string("utf-8 needs the C library's conversion between ") + kCodePage +
           " and UTF-8: " + strerror(errno);
  }
  return "";
}

Encoding console_encoding() {
  return console;
}

Encoding printer_encoding() {
  return printer;
}

void ShiftJisToUtf8::convert(std::string_view sjis, std::string& utf8) {
  std::string in = held_;
  in.append(sjis);
  held_.clear();
  char* inp = in.data();
  std::size_t in_left = in.size();
  while (in_left > 0) {
    char out[1024];
    char* outp = out;
    std::size_t out_left = sizeof out;
    std::size_t done = iconv(to_utf8, &inp, &in_left, &outp, &out_left);
    utf8.append(out, static_cast<std::size_t>(outp - out));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL) {
      // The lead byte of a double-byte character ends the piece: its second byte comes next.
      held_.assign(inp, in_left);
      return;
    }
    // Not Shift JIS: the byte is replaced and the next one read afresh, so a control byte after a
    // stray lead byte still passes.
    iconv(to_utf8, nullptr, nullptr, nullptr, nullptr);
    utf8.append(kReplacement);
    ++inp;
    --in_left;
  }
}

void ShiftJisToUtf8::finish(std::string& utf8) {
  if (!held_.empty()) utf8.append(kReplacement);
  held_.clear();
}

ConvertedLine typed_to_sjis(std::string_view typed, std::size_t capacity) {
  ConvertedLine line;
  std::size_t at = 0;
  while (at < typed.size() && line.sjis.size() < capacity) {
    std::size_t n = sequence_length(typed.substr(at));
    if (n == 0) {
      line.sjis.push_back(kUnconvertible);  // one for each byte of an invalid sequence
      n = 1;
    } else {
      line.sjis.append(sjis_of(typed.substr(at, n)));
    }
    at += n;
    if (line.sjis.size() <= capacity) line.typed_kept = at;
  }
  // A double-byte character across the end of the buffer keeps its lead byte, as on a Shift JIS
  // console; the typed line ends before that character.
  if (line.sjis.size() > capacity) line.sjis.resize(capacity);
  return line;
}

}  // namespace platform
