// Decimal to 32-bit real by exact integer comparisons, written to check the input fields'
// conversion without the C library's strtod and strtof.
#pragma once

#include <cstdint>

namespace roof_check {

// A decimal number: |value| = mantissa times 10^exponent.
struct DecimalNumber {
  bool negative = false;
  std::uint64_t mantissa = 0;  // below 10^19
  int exponent = 0;
};

struct RoundedReal {
  bool too_large = false;  // the magnitude is above the largest 32-bit real
  float value = 0;
};

// The 32-bit real nearest to the number (a tie to the even significand), found by bisection over
// the ordered bit patterns of the positive reals; the sign of a negative number is kept, also on 0.
RoundedReal round_to_real(const DecimalNumber& number);

}  // namespace roof_check
