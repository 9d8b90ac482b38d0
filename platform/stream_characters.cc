#include "platform/stream_characters.h"

#include "platform/cp932_table.h"

namespace platform {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool is_control(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The bytes of the Shift JIS character that starts `bytes`: 2 for a valid double-byte code, else 1.
std::size_t sjis_length(std::string_view bytes) {
  unsigned row = cp932::kLeadRow[static_cast<unsigned char>(bytes[0])];
  if (row == 0 || bytes.size() < 2) return 1;
  unsigned trail = static_cast<unsigned char>(bytes[1]);
  if (trail < cp932::kFirstTrail || trail > cp932::kLastTrail) return 1;
  return cp932::kDoubleByte[row - 1][trail - cp932::kFirstTrail] != cp932::kNone ? 2 : 1;
}

StreamCharacter sjis_character(std::string_view code) {
  return {0, utf8_of(code), static_cast<int>(code.size())};
}

// The scalar value of the well-formed UTF-8 sequence that starts `bytes` and its length, or a
// length of 0 when it is no such sequence (an overlong form, a surrogate, beyond U+10FFFF, cut).
char32_t utf8_scalar(std::string_view bytes, std::size_t& length) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  length = lead < 0x80                   ? 1
           : lead >= 0xC2 && lead < 0xE0 ? 2
           : lead >= 0xE0 && lead < 0xF0 ? 3
           : lead >= 0xF0 && lead < 0xF5 ? 4
                                         : 0;
  if (length == 0 || bytes.size() < length) return length = 0, 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if ((b & 0xC0) != 0x80) return length = 0, 0;
    c = c << 6 | (b & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return length = 0, 0;
  return c;
}

// The UTF-8 character that starts `bytes` and the bytes it took.
StreamCharacter utf8_character(std::string_view bytes, Utf8Columns columns, std::size_t& taken) {
  char32_t c = utf8_scalar(bytes, taken);
  if (taken == 0) {
    taken = 1;
    return {0, kReplacement, 1};
  }
  return {0, std::string(bytes.substr(0, taken)), columns(c)};
}

}  // namespace

std::vector<StreamCharacter> stream_characters(std::string_view bytes, Encoding encoding,
                                               Utf8Columns utf8_columns) {
  std::vector<StreamCharacter> characters;
  while (!bytes.empty()) {
    auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t taken = 1;
    if (is_control(byte)) {
      characters.push_back({static_cast<char>(byte), "", 0});
    } else if (encoding == Encoding::sjis) {
      taken = sjis_length(bytes);
      characters.push_back(sjis_character(bytes.substr(0, taken)));
    } else {
      characters.push_back(utf8_character(bytes, utf8_columns, taken));
    }
    bytes.remove_prefix(taken);
  }
  return characters;
}

}  // namespace platform
