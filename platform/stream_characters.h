// The characters of a printer stream: each control byte, and each character with the columns it
// takes on the report's grid, read from Shift JIS or UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding.h"

namespace platform {

// A control byte (below 0x20, or DEL), or a character in UTF-8 with its width in columns.
struct StreamCharacter {
  char control = 0;  // the control byte; 0 for a character
  std::string utf8;  // the character; empty for a control byte
  int columns = 0;   // 1 for a half-width character, 2 for a full-width one

  bool operator==(const StreamCharacter&) const = default;
};

// The columns (1 or 2) that a Unicode character of a UTF-8 stream takes: the reader of the stream
// knows its font's idea of East Asian width, which the grid follows.
using Utf8Columns = int (*)(char32_t character);

// Splits the stream into its control bytes and characters. In Shift JIS a character takes as many
// columns as it has bytes, as the programs count them; in UTF-8 as many as `utf8_columns` says. A
// byte that is no character in the encoding is U+FFFD, one column.
std::vector<StreamCharacter> stream_characters(std::string_view bytes, Encoding encoding,
                                               Utf8Columns utf8_columns);

// A Shift JIS stream's characters, as the programs write them.
inline std::vector<StreamCharacter> sjis_stream_characters(std::string_view bytes) {
  return stream_characters(bytes, Encoding::sjis, nullptr);
}

}  // namespace platform
