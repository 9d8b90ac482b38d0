// The output of ROOFCALC: each row's report, csv line or json object, or its error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calc/row.h"
#include "calc/shape.h"
#include "calc/takeoff.h"
#include "calc/value_text.h"

namespace roof {

enum class Format { report, csv, json, svg };

// The name of `format` as ROOFCALC's --format and ROOFWEB's requests write it: "report", "csv",
// "json" or "svg". Inline, as the request's reading is built alone for fuzzing.
inline const char* format_name(Format format) {
  switch (format) {
    case Format::report:
      return "report";
    case Format::csv:
      return "csv";
    case Format::json:
      return "json";
    case Format::svg:
      return "svg";
  }
  return "";
}

// The format of that name; false for another name.
inline bool format_named(std::string_view name, Format& format) {
  for (Format known : {Format::report, Format::csv, Format::json, Format::svg}) {
    if (name == format_name(known)) {
      format = known;
      return true;
    }
  }
  return false;
}

// The output in one format, collected until it is written out. Results and the errors of csv and
// json are the output proper, the errors of the report and of the drawings a stream of their own.
struct RowOutput {
  RowOutput(const Shape& s, Format f) : shape(s), format(f) {}

  const Shape& shape;
  Format format;
  std::string text;              // the output not yet written out
  std::string errors;            // the report's error lines not yet written out
  std::string report;            // a report's bytes as its channel collects them
  RowError fault;                // a fault of the computation
  ValueText texts[kMaxColumns];  // the last text of each column
  // Each json error with its code, as ROOFWEB answers it; ROOFCALC's own output has none.
  bool error_codes = false;
  // With csv and json, the takeoff of each computed row by these settings after its values;
  // empty: none, the output as it always was.
  std::optional<TakeoffSettings> takeoff;
  // The drawing of a computed row's columns, for the svg format; false when the row failed.
  std::function<bool(RowPlace, const Real* columns)> drawing;
};

// Starts the output: the header line of csv, nothing for the other formats.
void write_start(RowOutput& out);

// Computes the row of accepted `inputs` and adds its results; a fault of the computation is added
// as the row's error instead. False when the row failed.
bool write_computed_row(RowOutput& out, RowPlace place, const Real* inputs);

// Adds the error of a row in place of its results.
void write_row_error(RowOutput& out, RowPlace place, const RowError& error);

// Writes out what has been added: the output to the standard output, the errors to the standard
// error stream.
void flush_row_output(RowOutput& out);

}  // namespace roof
