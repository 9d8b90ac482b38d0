/*
 * Walks the stream from its front, turning a control byte into an entry before the encoding
 * matters and handing other bytes to the Shift JIS or UTF-8 reader. Each pass takes at least one
 * byte, so the loop ends even on broken input.
 */
#include "pdf_filter/stream_characters.h"

#include <glib.h>

#include "platform/cp932_table.h"

namespace pdf_filter {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool is_control(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The bytes of the Shift JIS character that starts `bytes`: 2 for a valid double-byte code, else 1.
std::size_t sjis_length(std::string_view bytes) {
  namespace cp932 = platform::cp932;
  // Rows count from 1, since 0 marks a byte that leads no pair; hence the row - 1 below.
  unsigned row = cp932::kLeadRow[static_cast<unsigned char>(bytes[0])];
  if (row == 0 || bytes.size() < 2) return 1;
  unsigned trail = static_cast<unsigned char>(bytes[1]);
  if (trail < cp932::kFirstTrail || trail > cp932::kLastTrail) return 1;
  // A pair without a character gives 1, so its second byte is then read on its own.
  return cp932::kDoubleByte[row - 1][trail - cp932::kFirstTrail] != cp932::kNone ? 2 : 1;
}

StreamCharacter sjis_character(std::string_view code) {
  return {0, platform::utf8_of(code), static_cast<int>(code.size())};
}

// The UTF-8 character that starts `bytes` and the bytes it took.
StreamCharacter utf8_character(std::string_view bytes, std::size_t& taken) {
  gunichar c = g_utf8_get_char_validated(bytes.data(), static_cast<gssize>(bytes.size()));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
    // Skipping a single byte keeps what follows: E5 86 0A gives two replacements, then the line
    // feed.
    taken = 1;
    return {0, kReplacement, 1};
  }
  // The length comes from the lead byte alone, so this relies on the validation above.
  taken = static_cast<std::size_t>(g_utf8_next_char(bytes.data()) - bytes.data());
  return {0, std::string(bytes.substr(0, taken)), g_unichar_iswide_cjk(c) ? 2 : 1};
}

}  // namespace

std::vector<StreamCharacter> stream_characters(std::string_view bytes,
                                               platform::Encoding encoding) {
  std::vector<StreamCharacter> characters;
  while (!bytes.empty()) {
    auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t taken = 1;
    if (is_control(byte)) {
      characters.push_back({static_cast<char>(byte), "", 0});
    } else if (encoding == platform::Encoding::sjis) {
      taken = sjis_length(bytes);
      characters.push_back(sjis_character(bytes.substr(0, taken)));
    } else {
      characters.push_back(utf8_character(bytes, taken));
    }
    bytes.remove_prefix(taken);
  }
  return characters;
}

}  // namespace pdf_filter
