// A second Fw.d formatter, written to check append_fixed: it applies the digit rules one by one to
// the exact decimal expansion of the value, with no arithmetic on the value itself.
#pragma once

#include <string>

namespace roof_check {

// The exact decimal expansion of a finite 32-bit real: |x| = 0.d1 d2 d3 ... times 10^exponent with
// d1 not 0 and no trailing zeros. Zero is the single digit 0 with exponent 0 (no integer digits).
struct ExactDecimal {
  bool negative = false;
  char digits[192];
  int count = 0;
  int exponent = 0;
};

// Expands a finite x exactly, from the C library's decimal printing of every fractional digit.
ExactDecimal exact_decimal(float x);

// The Fw.d field of the expanded value: rounded to n = min(e + d, 7) significant digits on the
// digit after the n-th, sign only when a printed digit is not zero, right-justified or w asterisks.
std::string reference_fixed(const ExactDecimal& x, int w, int d);

}  // namespace roof_check
