// A second reading of the typed input fields, written to check kept_field_bytes, convert_real and
// convert_integer: the field's columns, its syntax, and the value (through round_to_real).
#pragma once

#include <string>
#include <string_view>

namespace roof_check {

// What a typed line gives: a failure code ("F6103" and so on), or a value when `failure` is empty.
struct ExpectedReal {
  std::string failure;
  float value = 0;
};
struct ExpectedInteger {
  std::string failure;
  int value = 0;
};

// The F10.0 field of the line.
ExpectedReal expected_real_field(std::string_view line);

// The I4 field of the line.
ExpectedInteger expected_integer_field(std::string_view line);

}  // namespace roof_check
