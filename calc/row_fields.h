// The fields of an input row and the lines that hold no row.
#pragma once

#include <string_view>

namespace roof {

// Splits a row into its fields: at its commas when it has one, each field without the blanks and
// tabs around it (blanks inside stay for the field's own rules); otherwise at its runs of blanks
// and tabs. Returns the number of fields; the first `capacity` of them land in `fields`.
int split_fields(std::string_view row, std::string_view* fields, int capacity);

// True for a line without a row: blanks and tabs only, or a comment, '#' after any blanks.
bool is_skipped_line(std::string_view line);

// True when the fields are column names rather than values: each starts with a letter and is not
// a value by the field rules.
bool is_column_names(const std::string_view* fields, int count);

}  // namespace roof
