#include "calc/run_rows.h"

#include <string_view>

#include "calc/row_fields.h"
#include "calc/row_inputs.h"

namespace roof {

long run_rows(LineReader& input, int file, RowOutput& out) {
  constexpr int kHeld = kMaxInputs + 1;  // enough to tell a surplus field
  std::string_view line, fields[kHeld];
  Real inputs[kMaxInputs];
  RowError error;
  long line_number = 0, failed = 0;
  bool first_row = true;
  while (next_line(input, line)) {
    ++line_number;
    if (is_skipped_line(line)) continue;
    int count = split_fields(line, fields, kHeld);
    bool names = first_row && is_column_names(fields, count < kHeld ? count : kHeld);
    first_row = false;
    if (names) continue;
    RowPlace place{file, line_number};
    if (!read_inputs(out.shape, fields, count, inputs, error)) {
      write_row_error(out, place, error);
      ++failed;
    } else if (!write_computed_row(out, place, inputs)) {
      ++failed;
    }
  }
  return failed;
}

}  // namespace roof
