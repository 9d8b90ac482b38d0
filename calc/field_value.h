// One typed value from a field of an input row, by the rules of the dialog's 10-column field.
#pragma once

#include <string_view>

#include "frame/real.h"

namespace roof {

inline constexpr std::size_t kFieldColumns = 10;

// The value of a field, or why it has none.
struct FieldValue {
  Real value;
  const char* failure = nullptr;  // "is longer than 10 columns", "is not a number (F6103)", ...
  const char* code = nullptr;     // of the failure: "too_many_columns", "F6103", ...
};

// Reads the field as the dialog reads a typed line holding it: blanks and tabs skipped, leading
// zeros dropped, the real syntax of the dialog. A field longer than the dialog's ten columns is
// refused whole, never cut.
FieldValue read_field_value(std::string_view field);

}  // namespace roof
