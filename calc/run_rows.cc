/*
 * Turns the lines of an input, or values already typed apart, into rows that share one path.
 * run_rows and run_typed_row both end in run_row, which sets the precision before it reads or
 * computes anything. The count may exceed the fields held, and read_inputs needs only the count to
 * report a surplus.
 */
#include "calc/run_rows.h"

#include "calc/row_fields.h"
#include "calc/row_inputs.h"
#include "platform/encoding.h"
#include "platform/extended_precision.h"

namespace roof {

int scan_row(RowScan& scan, std::string_view line, std::string_view* fields) {
  if (is_skipped_line(line)) return -1;
  int count = split_fields(line, fields, kHeldFields);
  bool names = scan.first_row && is_column_names(fields, count < kHeldFields ? count : kHeldFields);
  // Blank and comment lines return earlier, so column names are still recognised below them.
  scan.first_row = false;
  return names ? -1 : count;
}

bool run_row(RowOutput& out, RowPlace place, const std::string_view* fields, int count,
             RowError& error) {
  // A thread starts with the precision its system gives it (Windows' own threads at 53 bits),
  // and a server's rows run on threads it did not make: the row sets the precision it needs.
  platform::use_extended_precision();
  Real inputs[kMaxInputs];
  if (!read_inputs(out.shape, fields, count, inputs, error)) {
    write_row_error(out, place, error);
    return false;
  }
  if (write_computed_row(out, place, inputs)) return true;
  error = out.fault;
  return false;
}

long run_rows(LineReader& input, int file, RowOutput& out) {
  std::string_view line, fields[kHeldFields];
  RowError error;
  RowScan scan;
  long line_number = 0, failed = 0;
  while (next_line(input, line)) {
    // Skipped lines count too, so an error names the line's place in the file.
    ++line_number;
    int count = scan_row(scan, line, fields);
    if (count < 0) continue;
    if (!run_row(out, {file, line_number}, fields, count, error)) ++failed;
    flush_row_output(out);
  }
  return failed;
}

bool run_typed_row(RowOutput& out, RowPlace place, const std::vector<std::string>& typed,
                   RowError& error) {
  std::vector<std::string> values;
  std::string_view fields[kHeldFields];
  int count = static_cast<int>(typed.size());
  for (int i = 0; i < count && i < kHeldFields; ++i)
    values.push_back(platform::typed_to_sjis(typed[i], typed[i].size()).sjis);
  // The views wait until values is complete, because a growing vector moves its strings and would
  // leave earlier views dangling.
  for (std::size_t i = 0; i < values.size(); ++i) fields[i] = values[i];
  return run_row(out, place, fields, count, error);
}

}  // namespace roof
