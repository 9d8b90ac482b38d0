/*
 * Cuts a byte stream into control bytes and characters from front to back. Each pass of the loop
 * classifies the first byte, lets the encoding's helper decide how many bytes belong to it, and
 * drops those. Broken input costs one byte at a time, so the loop always moves on.
 */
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
  // Row 0 marks a byte that leads no pair; real rows count from 1, hence `row - 1` below.
  if (row == 0 || bytes.size() < 2) return 1;
  unsigned trail = static_cast<unsigned char>(bytes[1]);
  if (trail < cp932::kFirstTrail || trail > cp932::kLastTrail) return 1;
  return cp932::kDoubleByte[row - 1][trail - cp932::kFirstTrail] != cp932::kNone ? 2 : 1;
}

StreamCharacter sjis_character(std::string_view code) {
  return {0, utf8_of(code), static_cast<int>(code.size())};
}

// The UTF-8 character that starts `bytes` and the bytes it took.
StreamCharacter utf8_character(std::string_view bytes, Utf8Columns columns, std::size_t& taken) {
  taken = utf8_sequence_length(bytes);
  char32_t c = taken == 0 ? kNotScalar : utf8_scalar_of(bytes.substr(0, taken));
  // Only one byte is dropped, so E5 86 0A gives two U+FFFD and the line feed still acts.
  if (c == kNotScalar) {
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
      // Tested before the encoding, so `utf8_columns` may be null for Shift JIS.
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
