// The characters of a printer stream: each control byte, and each character with the columns it
// takes on the report's grid, read from Shift JIS or UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding.h"

namespace pdf_filter {

// A control byte (below 0x20, or DEL), or a character in UTF-8 with its width in columns.
struct StreamCharacter {
  char control = 0;  // the control byte; 0 for a character
  std::string utf8;  // the character; empty for a control byte
  int columns = 0;   // 1 for a half-width character, 2 for a full-width one

  bool operator==(const StreamCharacter&) const = default;
};

// Splits the stream into its control bytes and characters. In Shift JIS a character takes as many
// columns as it has bytes, as the programs count them; in UTF-8 an East Asian wide or ambiguous
// character takes two, any other one. A byte that is no character in the encoding is U+FFFD, one
// column.
std::vector<StreamCharacter> stream_characters(std::string_view bytes, platform::Encoding encoding);

}  // namespace pdf_filter
