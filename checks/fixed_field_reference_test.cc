/*
 * Pins the reference formatter against answers worked out beforehand, first the digits and
 * exponent of the expansion alone, then whole fields that run through expansion and rounding
 * together.
 */
#include "checks/fixed_field_reference.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace roof_check {
namespace {

std::string reference(float x, int w, int d) {
  return reference_fixed(exact_decimal(x), w, d);
}

TEST(ExactDecimal, HoldsEveryDigitOfTheValue) {
  ExactDecimal half = exact_decimal(-0.5f);
  EXPECT_TRUE(half.negative);
  EXPECT_EQ(std::string(half.digits, half.count), "5");
  EXPECT_EQ(half.exponent, 0);

  // 1234.5 is 0.12345 times 10^4, so for values of 1 and above the exponent counts the integer
  // digits.
  ExactDecimal big = exact_decimal(1234.5f);
  EXPECT_EQ(std::string(big.digits, big.count), "12345");
  EXPECT_EQ(big.exponent, 4);

  // 0.1 as a float is 13421773 / 2^27, whose expansion ends after 27 decimals.
  ExactDecimal tenth = exact_decimal(0.1f);
  EXPECT_EQ(std::string(tenth.digits, tenth.count), "100000001490116119384765625");
  EXPECT_EQ(tenth.exponent, 0);

  // 2^-149 is 5^149 / 10^149; 5^149 has 105 digits and ends in 5, which leaves 149 - 105 = 44
  // zeros after the point.
  ExactDecimal smallest = exact_decimal(std::nextafter(0.0f, 1.0f));  // 2^-149
  EXPECT_EQ(smallest.exponent, -44);
  EXPECT_EQ(smallest.count, 105);
  EXPECT_EQ(smallest.digits[smallest.count - 1], '5');

  // The sign of -0 is not checked here; the -0.0f row below shows that none is printed.
  ExactDecimal zero = exact_decimal(-0.0f);
  EXPECT_EQ(std::string(zero.digits, zero.count), "0");
  EXPECT_EQ(zero.exponent, 0);
}

// The worked examples of the Fw.d rules, so the reference itself is known to read them right.
TEST(ReferenceFixed, GivesTheWorkedExamples) {
  struct Case {
    float x;
    int w, d;
    const char* field;
  };
  // 123456.78 in F10.3 has e = 6, so n = min(9, 7) = 7: the digits round to 1234568 and zeros fill
  // the last two decimals. 0.0625 has e = -1 and n = 2, and the 5 after 62 rounds up to .063.
  const Case cases[] = {
      {0.5f, 10, 3, "      .500"},
      {0.05f, 10, 3, "      .050"},
      {0.0f, 10, 3, "      .000"},
      {-1.5f, 10, 3, "    -1.500"},
      {-0.0004f, 10, 3, "      .000"},
      {-0.0006f, 10, 3, "     -.001"},
      {9.9996f, 10, 3, "    10.000"},
      {123456.78f, 10, 3, "123456.800"},
      {1234567.8f, 10, 3, "**********"},
      {12345.678f, 10, 3, " 12345.680"},
      {12345.678f, 8, 3, "********"},
      {999.9996f, 7, 3, "*******"},
      {0.3f, 5, 0, "   0."},
      {0.6f, 5, 0, "   1."},
      {0.03f, 5, 0, "   0."},
      {-0.0f, 5, 0, "   0."},
      {0.0625f, 7, 3, "   .063"},
      {-FLT_MAX, 10, 3, "**********"},
      {9999999.0f, 12, 1, "   9999999.0"},
      {99.9996f, 7, 3, "100.000"},  // a carry out of the first digit
  };
  for (const Case& c : cases) {
    // A mismatch does not end the loop, so one run reports each failing row.
    EXPECT_EQ(reference(c.x, c.w, c.d), c.field) << c.x << " in F" << c.w << "." << c.d;
  }
}

}  // namespace
}  // namespace roof_check
