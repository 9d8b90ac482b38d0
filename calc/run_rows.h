// One input of ROOFCALC: every row read, checked, computed and written in turn.
#pragma once

#include "calc/line_reader.h"
#include "calc/row_output.h"

namespace roof {

// Computes and writes every row of `input`, the input numbered `file`: blank and comment lines
// skipped, a first row of column names skipped; every other line is a row that gives its results
// or its error. Returns the number of rows that failed.
long run_rows(LineReader& input, int file, RowOutput& out);

}  // namespace roof
