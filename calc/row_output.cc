#include "calc/row_output.h"

#include <charconv>

#include "calc/csv_row.h"
#include "calc/json_row.h"
#include "calc/row_fault.h"
#include "calc/value_text.h"
#include "platform/console.h"

namespace roof {
namespace {

// The report of a row, as the printer receives it from the dialog program: its records, and the
// line end that ends the program's printer channel, so that reports follow one another as on a
// printer that the program has been run for again and again.
bool write_report_row(RowOutput& out, const Real* inputs) {
  out.report.clear();
  Channel channel;
  channel.collected = &out.report;
  if (!without_fault([&] { out.shape.write_report(channel, inputs); }, out.fault)) return false;
  if (channel.line_open) out.report.append("\r\n");
  platform::console_write(out.report);
  return true;
}

}  // namespace

void write_start(RowOutput& out) {
  if (out.format != Format::csv) return;
  out.text.clear();
  append_csv_header(out.text, out.shape);
  platform::console_write(out.text);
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
  if (out.format == Format::svg) return out.drawing(place, columns);
  out.text.clear();
  if (out.format == Format::csv) {
    append_csv_values(out.text, out.shape, place, columns, out.texts);
  } else {
    append_json_values(out.text, out.shape, place, columns, out.texts);
  }
  platform::console_write(out.text);
  return true;
}

void write_row_error(RowOutput& out, RowPlace place, const RowError& error) {
  out.text.clear();
  switch (out.format) {
    case Format::csv:
      append_csv_error(out.text, out.shape, place, error);
      platform::console_write(out.text);
      return;
    case Format::json:
      append_json_error(out.text, place, error);
      platform::console_write(out.text);
      return;
    case Format::report:
    case Format::svg:
      out.text.append("ROOFCALC: file ");
      append_number(out.text, place.file);
      out.text.append(", line ");
      append_number(out.text, place.line);
      if (error.column > 0) {
        out.text.append(", column ");
        append_number(out.text, error.column);
      }
      out.text.append(": ").append(error.reason).append("\n");
      platform::error_write(out.text);
      return;
  }
}

}  // namespace roof
