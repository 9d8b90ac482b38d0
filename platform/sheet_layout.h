// Where the characters of a printer stream land on the sheets of a fixed grid, as a line printer
// puts them there: what the head writes, where the control bytes move it, when a sheet is ejected.
#pragma once

#include <string>
#include <vector>

#include "platform/stream_characters.h"

namespace platform {

// The printable area of a sheet, in half-width columns and lines.
struct GridSize {
  int columns;
  int lines;
};

// A run of characters printed side by side on one line, from `column` on.
struct Word {
  int line;
  int column;
  std::string text;  // UTF-8
  std::vector<int> widths =
      {};  // each character's columns, in order: where a drawing puts each one

  bool operator==(const Word&) const = default;
};

// One printed sheet: its words line by line, each line's overprinted words after its first ones.
struct Sheet {
  std::vector<Word> words;

  bool operator==(const Sheet&) const = default;
};

// Lays the stream out on sheets:
// - CR returns to the start of the line; LF goes to the start of the next line (so CR LF is one
//   line end); BS goes back one column (not past the first); HT goes on to the next multiple of 8
//   columns; every other control byte moves nothing and prints nothing.
// - FF ejects the sheet. A sheet comes out only once something visible is printed on it, so a page
//   eject at the end of a report, and the line ends and blanks after it, start no sheet.
// - A blank, half-width or full-width (U+3000), moves on by its columns and prints nothing.
// - A character printed over another one (after CR or BS) is overprinted, as on paper.
// - A character that does not fit in the rest of the line goes on at the start of the next line;
//   a line below the last one starts a new sheet.
// A stream with nothing visible gives one empty sheet: a document has at least one page.
std::vector<Sheet> lay_out_sheets(const std::vector<StreamCharacter>& stream, GridSize grid);

}  // namespace platform
