#include "platform/encoding.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/cp932_table.h"

namespace platform {
namespace {

using cp932::kNone;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

Encoding console = Encoding::sjis;
Encoding printer = Encoding::sjis;

// A setting's value; unset and empty both leave `fallback`. False for any other value.
bool read_setting(const char* name, Encoding fallback, Encoding& encoding) {
  const char* value = getenv(name);
  encoding = fallback;
  if (value == nullptr || value[0] == '\0') return true;
  if (strcmp(value, "sjis") == 0) return encoding = Encoding::sjis, true;
  if (strcmp(value, "utf-8") == 0) return encoding = Encoding::utf8, true;
  return false;
}

std::string bad_setting(const char* name) {
  return std::string(name) + "=\"" + getenv(name) +
         "\" is not an accepted value: use sjis or utf-8";
}

// The code of `c` among the sorted `keys`; false when code page 932 does not take it.
template <typename Key>
bool find_code(const Key* keys, const std::uint16_t* codes, std::size_t count, Key c,
               std::uint16_t& code) {
  const Key* found = std::lower_bound(keys, keys + count, c);
  if (found == keys + count || *found != c) return false;
  code = codes[found - keys];
  return true;
}

// Appends the Shift JIS form of one character; kUnconvertible when Shift JIS has none (and for
// kNotScalar).
void append_sjis(char32_t c, std::string& sjis) {
  std::uint16_t code = 0;
  bool found = c <= 0xFFFF ? find_code(cp932::kBmpUnicode, cp932::kBmpShiftJis,
                                       cp932::kBmpCharacters, static_cast<char16_t>(c), code)
                           : find_code(cp932::kSupplementaryUnicode, cp932::kSupplementaryShiftJis,
                                       cp932::kSupplementaryCharacters, c, code);
  if (!found) {
    sjis.push_back(kUnconvertible);
  } else if (code == cp932::kNoBytes) {
    // Taken and written as nothing, as the C library does with the tag characters.
  } else if (code < 0x100) {
    sjis.push_back(static_cast<char>(code));
  } else {
    sjis.push_back(static_cast<char>(code >> 8));
    sjis.push_back(static_cast<char>(code & 0xFF));
  }
}

// Appends the UTF-8 form of a character below U+10000.
void append_utf8(char16_t c, std::string& utf8) {
  auto put = [&](unsigned value) { utf8.push_back(static_cast<char>(value)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | c >> 6);
    put(0x80 | (c & 0x3F));
  } else {
    put(0xE0 | c >> 12);
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// True when every byte below 0x80 is the same character in Shift JIS and in UTF-8, as in code
// page 932; looked up once in the table rather than assumed.
bool ascii_stands_for_itself() {
  static const bool same = [] {
    for (unsigned b = 0; b < 0x80; ++b) {
      if (cp932::kSingleByte[b] != b) return false;
    }
    return true;
  }();
  return same;
}

// The length of the run of bytes below 0x80 at the start of `bytes`, eight at a time.
std::size_t ascii_run(std::string_view bytes) {
  std::size_t n = 0;
  for (; n + 8 <= bytes.size(); n += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + n, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) < 0x80) ++n;
  return n;
}

// Converts the character that starts `sjis` (at least one byte) and returns the bytes it took; 0
// when `sjis` is the lead byte of a double-byte character alone.
std::size_t convert_character(std::string_view sjis, std::string& utf8) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sjis[i]); };
  if (char16_t c = cp932::kSingleByte[byte(0)]; c != kNone) {
    append_utf8(c, utf8);
    return 1;
  }
  if (unsigned row = cp932::kLeadRow[byte(0)]; row != 0) {
    if (sjis.size() == 1) return 0;
    unsigned trail = byte(1);
    char16_t c = trail >= cp932::kFirstTrail && trail <= cp932::kLastTrail
                     ? cp932::kDoubleByte[row - 1][trail - cp932::kFirstTrail]
                     : kNone;
    if (c != kNone) {
      append_utf8(c, utf8);
      return 2;
    }
  }
  // Not Shift JIS: the byte is replaced and the next one read afresh, so a control byte after a
  // stray lead byte still passes.
  utf8.append(kReplacement);
  return 1;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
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

char32_t utf8_scalar_of(std::string_view sequence) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
  std::size_t n = sequence.size();
  if (n == 1) return byte(0);
  char32_t value = byte(0) & (0x7Fu >> n);
  for (std::size_t i = 1; i < n; ++i) value = value << 6 | (byte(i) & 0x3Fu);
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[n] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
    return kNotScalar;
  return value;
}

std::string select_encodings() {
  // The console is asked only when the setting leaves it open.
  const char* set = getenv("ROOF_ENCODING");
  Encoding own = set == nullptr || set[0] == '\0' ? console_own_encoding() : Encoding::sjis;
  if (!read_setting("ROOF_ENCODING", own, console)) return bad_setting("ROOF_ENCODING");
  if (!read_setting("ROOF_PRINTER_ENCODING", printer_own_encoding(console), printer))
    return bad_setting("ROOF_PRINTER_ENCODING");
  return "";
}

Encoding console_encoding() {
  return console;
}

Encoding printer_encoding() {
  return printer;
}

void ShiftJisToUtf8::convert(std::string_view sjis, std::string& utf8) {
  std::size_t at = 0;
  if (!held_.empty()) {
    if (sjis.empty()) return;
    // The held lead byte and the first byte of this piece; a pair that is not Shift JIS takes
    // only the lead byte.
    const char pair[2] = {held_[0], sjis[0]};
    held_.clear();
    at = convert_character(std::string_view(pair, 2), utf8) - 1;
  }
  utf8.reserve(utf8.size() + sjis.size());
  while (at < sjis.size()) {
    // A run of bytes that stand for themselves (the ASCII of csv rows, numbers, line ends) is
    // copied whole.
    if (ascii_stands_for_itself()) {
      std::size_t run = ascii_run(sjis.substr(at));
      utf8.append(sjis.substr(at, run));
      at += run;
      if (at == sjis.size()) break;
    }
    std::size_t n = convert_character(sjis.substr(at), utf8);
    if (n == 0) {
      // The lead byte of a double-byte character ends the piece: its second byte comes next.
      held_.assign(sjis.substr(at));
      return;
    }
    at += n;
  }
}

void ShiftJisToUtf8::finish(std::string& utf8) {
  if (!held_.empty()) utf8.append(kReplacement);
  held_.clear();
}

std::string utf8_of(std::string_view sjis) {
  std::string utf8;
  ShiftJisToUtf8 converter;
  converter.convert(sjis, utf8);
  converter.finish(utf8);
  return utf8;
}

ConvertedLine typed_to_sjis(std::string_view typed, std::size_t capacity) {
  ConvertedLine line;
  std::size_t at = 0;
  while (at < typed.size() && line.sjis.size() < capacity) {
    std::size_t n = utf8_sequence_length(typed.substr(at));
    if (n == 0) {
      line.sjis.push_back(kUnconvertible);  // one for each byte of an invalid sequence
      n = 1;
    } else {
      append_sjis(utf8_scalar_of(typed.substr(at, n)), line.sjis);
    }
    at += n;
    if (line.sjis.size() <= capacity) line.typed_kept = at;
  }
  // A double-byte character across the end of the buffer keeps its lead byte, as on a Shift JIS
  // console; the typed line ends before that character.
  if (line.sjis.size() > capacity) line.sjis.resize(capacity);
  return line;
}

void keep_typed_line(std::string& typed, bool utf8, std::size_t capacity, std::string& line) {
  if (utf8) {
    // Converted before the cut: the buffer's size counts Shift JIS bytes.
    ConvertedLine converted = typed_to_sjis(typed, capacity);
    line = std::move(converted.sjis);
    typed.resize(converted.typed_kept);
  } else {
    if (typed.size() > capacity) typed.resize(capacity);
    line = typed;
  }
}

}  // namespace platform
