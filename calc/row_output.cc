/*
 * Turns accepted inputs into output in the chosen format and collects it in RowOutput until
 * flush_row_output writes it out. A report comes from the shape's own write_report; the other
 * formats share one call of `compute`, whose columns go to the drawing or to the csv and json
 * writers. Faults in either pass through `out.fault` to write_row_error, which needs the hook of
 * catch_failures_per_row installed beforehand. `out.takeoff` should stay unchanged from
 * write_start to the last row, because header, values and errors each consult it.
 */
#include "calc/row_output.h"

#include <charconv>

#include "calc/csv_row.h"
#include "calc/json_row.h"
#include "calc/row_fault.h"
#include "calc/takeoff_columns.h"
#include "calc/value_text.h"
#include "platform/console.h"

namespace roof {
namespace {

// The report of a row, as the printer receives it from the dialog program: its records, and the
// line end that ends the program's printer channel, so that reports follow one another as on a
// printer that the program has been run for again and again.
bool write_report_row(RowOutput& out, const Real* inputs) {
  // The report is built apart from `out.text`, so a fault halfway through leaves no partial report
  // in the output.
  out.report.clear();
  Channel channel;
  channel.collected = &out.report;
  if (!without_fault([&] { out.shape.write_report(channel, inputs); }, out.fault)) return false;
  if (channel.line_open) out.report.append("\r\n");
  out.text.append(out.report);
  return true;
}

}  // namespace

void write_start(RowOutput& out) {
  if (out.format != Format::csv) return;
  append_csv_header(out.text, out.shape, out.takeoff ? takeoff_column_names(out.shape) : "");
}

bool write_computed_row(RowOutput& out, RowPlace place, const Real* inputs) {
  if (out.format == Format::report) {
    if (write_report_row(out, inputs)) return true;
    write_row_error(out, place, out.fault);
    return false;
  }
  Real columns[kMaxColumns];
  if (!without_fault([&] { out.shape.compute(inputs, columns); }, out.fault)) {
    write_row_error(out, place, out.fault);
    return false;
  }
  // The drawing takes over here and its result becomes the row's; takeoff and values below concern
  // csv and json only.
  if (out.format == Format::svg) return out.drawing(place, columns);
  std::string more;
  if (out.takeoff) {
    // `t` may be empty, for a roof that cannot be covered or settings that give no rule; the
    // writers are called all the same.
    std::optional<Takeoff> t = takeoff_of_row(out.shape, columns, *out.takeoff);
    if (out.format == Format::csv) append_takeoff_csv(more, out.shape, t);
    if (out.format == Format::json) append_takeoff_json(more, out.shape, t);
  }
  if (out.format == Format::csv) {
    append_csv_values(out.text, out.shape, place, columns, out.texts, more);
  } else {
    append_json_values(out.text, out.shape, place, columns, out.texts, more);
  }
  return true;
}

void write_row_error(RowOutput& out, RowPlace place, const RowError& error) {
  switch (out.format) {
    case Format::csv:
      append_csv_error(out.text, out.shape, place, error,
                       out.takeoff ? takeoff_column_count(out.shape) : 0);
      return;
    case Format::json:
      append_json_error(out.text, place, error, out.error_codes);
      return;
    case Format::report:
    case Format::svg:
      out.errors.append("ROOFCALC: file ");
      append_number(out.errors, place.file);
      out.errors.append(", line ");
      append_number(out.errors, place.line);
      if (error.column > 0) {
        out.errors.append(", column ");
        append_number(out.errors, error.column);
      }
      out.errors.append(": ").append(error.reason).append("\n");
      return;
  }
}

void flush_row_output(RowOutput& out) {
  if (!out.text.empty()) platform::console_write(out.text);
  if (!out.errors.empty()) platform::error_write(out.errors);
  // Emptied so that the next flush does not write the same rows again.
  out.text.clear();
  out.errors.clear();
}

}  // namespace roof
