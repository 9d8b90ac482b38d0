/*
 * Builds the csv output by appending to a string that the caller owns. The header sets the field
 * order, and value and error lines keep to it: the place, two fields per column, the caller's
 * further fields, then two for the error.
 */
#include "calc/csv_row.h"

#include <charconv>

#include "calc/value_text.h"

namespace roof {
namespace {

void append_place(std::string& out, RowPlace place) {
  append_number(out, place.file);
  out.push_back(',');
  append_number(out, place.line);
}

}  // namespace

void append_text_field(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void append_csv_header(std::string& out, const Shape& shape, std::string_view more) {
  out.append("file,line");
  for (const Column& c : shape.columns) {
    out.append(",").append(c.symbol);
    out.append(",").append(c.symbol).append("_value");
  }
  out.append(more);
  out.append(",error_column,error\r\n");
}

void append_csv_values(std::string& out, const Shape& shape, RowPlace place, const Real* columns,
                       ValueText* texts, std::string_view more) {
  append_place(out, place);
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    ValueText& t = texts[i];
    // A column that repeats its last value reuses the kept text. The pieces are appended to
    // t.text, so this counts on holds_text_of leaving it empty when it returns false.
    if (!holds_text_of(t, columns[i])) {
      const Column& c = shape.columns[i];
      t.text.push_back(',');
      append_printed(t.text, columns[i], c.width, c.decimals);
      t.text.push_back(',');
      append_shortest(t.text, columns[i]);
    }
    out.append(t.text);
  }
  out.append(more);
  out.append(",,\r\n");
}

void append_csv_error(std::string& out, const Shape& shape, RowPlace place, const RowError& error,
                      int more_fields) {
  append_place(out, place);
  // One comma opens each empty field: 11 columns and no further fields give 22, and the comma
  // pushed next opens error_column.
  out.append(2 * shape.columns.size() + static_cast<std::size_t>(more_fields), ',');
  out.push_back(',');
  append_number(out, error.column);
  out.push_back(',');
  append_text_field(out, error.reason);
  out.append("\r\n");
}

}  // namespace roof
