// The csv lines of ROOFCALC: a header, then a line per row with every printed value as the report
// prints it and its full 32-bit value beside it, or the row's error. Lines end with CR LF.
#pragma once

#include <string>
#include <string_view>

#include "calc/row.h"
#include "calc/shape.h"
#include "calc/value_text.h"

namespace roof {

// Appends `text` as a csv field: in double quotes, each quote doubled, when it holds a comma, a
// quote or a line end.
void append_text_field(std::string& out, std::string_view text);

// file,line, then NAME,NAME_value for each column, then `more` (further names, each after a
// comma), then error_column,error.
void append_csv_header(std::string& out, const Shape& shape, std::string_view more = {});

// The line of a computed row; its error fields stay empty. `texts` keeps the last text of each
// column; `more` (further fields, each after a comma) follows the values.
void append_csv_values(std::string& out, const Shape& shape, RowPlace place, const Real* columns,
                       ValueText* texts, std::string_view more = {});

// The line of a failed row: its place and its error, the value fields and `more_fields` further
// ones empty.
void append_csv_error(std::string& out, const Shape& shape, RowPlace place, const RowError& error,
                      int more_fields = 0);

}  // namespace roof
