// The json objects of ROOFCALC, one a line (JSON Lines): the content of the csv lines, each value
// as the report prints it (a string) and its full 32-bit value (a number), or the row's error.
#pragma once

#include <string>
#include <string_view>

#include "calc/row.h"
#include "calc/shape.h"
#include "calc/value_text.h"

namespace roof {

// {"file":1,"line":3,"R":"3000.000","R_value":3000,...}; `texts` keeps the last text of each
// column; `more` (further members, each after a comma) follows the values.
void append_json_values(std::string& out, const Shape& shape, RowPlace place, const Real* columns,
                        ValueText* texts, std::string_view more = {});

// The column's value as the report prints it ("3000.000"), from the text that append_json_values
// keeps for the column in `text`: what a caller that needs no other value reads, unparsed.
std::string_view printed_of(const ValueText& text, const Column& column);

// {"file":1,"line":7,"error_column":2,"error":"H must exceed 0.1 R"}; `with_code` adds
// "code":"h_too_low" at its end, and a fault's "statement" and "function" where it has them, for
// ROOFWEB's answers: ROOFCALC's own output has none of them.
void append_json_error(std::string& out, RowPlace place, const RowError& error,
                       bool with_code = false);

}  // namespace roof
