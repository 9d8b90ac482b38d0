// One input of ROOFCALC: every row read, checked, computed and written in turn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/line_reader.h"
#include "calc/row_output.h"

namespace roof {

// Enough fields of a row to tell that it has one more than its shape takes.
inline constexpr int kHeldFields = kMaxInputs + 1;

// Which lines of an input hold rows: not a blank or comment line, nor a first row of column names.
struct RowScan {
  bool first_row = true;
};

// The number of fields of `line` when it holds a row, the first kHeldFields of them in `fields`;
// -1 when it holds none.
int scan_row(RowScan& scan, std::string_view line, std::string_view* fields);

// Reads the row of `count` fields (the first kHeldFields in `fields`), computes it with a 64-bit
// significand on whatever thread calls it and adds its output, or its error. False, with the
// error in `error`, when the row failed.
bool run_row(RowOutput& out, RowPlace place, const std::string_view* fields, int count,
             RowError& error);

// run_row for a row of values typed in UTF-8 (a browser's), read as the dialog reads a line typed
// on a UTF-8 console: in Shift JIS, where a full-width digit stays a character that is not a digit.
bool run_typed_row(RowOutput& out, RowPlace place, const std::vector<std::string>& typed,
                   RowError& error);

// Computes and writes every row of `input`, the input numbered `file`: the lines that hold rows
// give their results or their error. Returns the number of rows that failed.
long run_rows(LineReader& input, int file, RowOutput& out);

}  // namespace roof
