// The typed input fields: F10.0 (a 32-bit real) and I4 (a 32-bit integer) taken from a typed line.
#pragma once

#include <string_view>

namespace roof {

// The bytes of a field that count: the first `width` bytes of the line, ended early at a comma;
// blanks and tabs dropped wherever they stand, and zeros dropped until another byte is kept.
std::string_view kept_field_bytes(std::string_view line, int width, char (&kept)[32]);

// A converted field, or the failure code ("F6103" and so on) of a field that is not a number.
struct RealField {
  float value = 0;
  const char* failure = nullptr;
};
struct IntegerField {
  int value = 0;
  const char* failure = nullptr;
};

// Converts the kept bytes of a real field: [sign] digits with at most one point, then optionally
// E or D with [sign] digits, or a sign with digits ("12-3"). No digits before the exponent: 0.
RealField convert_real(std::string_view kept);

// Converts the kept bytes of an integer field: [sign] digits, or [sign] [base] "#" digits of that
// base (no base: 16). Empty: 0.
IntegerField convert_integer(std::string_view kept);

}  // namespace roof
