/*
 * Checks the conversion of typed input fields against tables of cases and against random decimals.
 * Table rows pass through kept_field_bytes at the field's width and then through the converter, so
 * they cover dropped blanks, zeros and commas as well as number syntax. The random test hands its
 * text straight to convert_real and takes std::strtof as the reference.
 */
#include "frame/input_field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace roof {
namespace {

struct RealCase {
  const char* line;
  float value;
  const char* failure;
};

// The view from kept_field_bytes points into kept, so the conversion must finish before this
// function returns; the result does not refer to the buffer.
RealField real_of(std::string_view line) {
  char kept[32];
  return convert_real(kept_field_bytes(line, 10, kept));
}

TEST(RealField, ReadsTheTypedForms) {
  // The width counts bytes before any are dropped: the first ten of "00000000017" are nine zeros
  // and a 1, giving 1, and ten blanks push a 5 out of the field, giving 0.
  const RealCase cases[] = {
      {"1200", 1200, nullptr},
      {"1.2E3", 1200, nullptr},
      {"1.2e3", 1200, nullptr},
      {"1.2D3", 1200, nullptr},
      {"12+2", 1200, nullptr},
      {" 1 200 ", 1200, nullptr},
      {"12-3", 0.012f, nullptr},
      {"1.5e+1", 15, nullptr},
      {"-2.5", -2.5f, nullptr},
      {"+.5", 0.5f, nullptr},
      {"5.", 5, nullptr},
      {"\t7\t", 7, nullptr},
      {"", 0, nullptr},
      {"-", 0, nullptr},
      {".", 0, nullptr},
      {"0", 0, nullptr},
      {"E5", 0, nullptr},
      {"-.E5", 0, nullptr},
      {"12,5", 12, nullptr},
      {"00000000017", 1, nullptr},
      {"          5", 0, nullptr},
      {"0.1", 0.1f, nullptr},
      {"1E-50", 0, nullptr},
      {"1e-40", 1e-40f, nullptr},
      {"3.40282E38", 3.40282e38f, nullptr},
      {"16777217", 16777216, nullptr},  // rounds to the nearest 32-bit real (ties to even)
      {"abc", 0, "F6103"},
      {"１２", 0, "F6103"},
      {"1.5E", 0, "F6103"},
      {"E", 0, "F6103"},
      {"1-", 0, "F6103"},
      {"+-", 0, "F6103"},
      {"1.2.3", 0, "F6103"},
      {".5.", 0, "F6103"},
      {"1E5E", 0, "F6103"},
      {"1x", 0, "F6103"},
      {"inf", 0, "F6103"},
      {"1E+", 0, "F6103"},
      {"..5", 0, "F6102"},
      {"-..5", 0, "F6102"},
      {". .", 0, "F6102"},
      {"1E39", 0, "F6104"},
      {"-1E39", 0, "F6104"},
      {"3.403E38", 0, "F6104"},
      {"99999E9999", 0, "F6104"},
  };
  for (const RealCase& c : cases) {
    RealField f = real_of(c.line);
    if (c.failure == nullptr) {
      EXPECT_EQ(f.failure, nullptr) << '"' << c.line << '"';
      EXPECT_EQ(f.value, c.value) << '"' << c.line << '"';
    } else {
      EXPECT_STREQ(f.failure, c.failure) << '"' << c.line << '"';
    }
  }
}

TEST(RealField, ControlBytesAreOutsideTheSyntax) {
  // The length is given because a zero byte would otherwise end the text after the 1, and the
  // literal is split so that the 2 does not join the octal escape.
  for (std::string line : {std::string("1\0"
                                       "2",
                                       3),
                           std::string("\x1a"), std::string("1\r2"), std::string("\x82\x50")}) {
    EXPECT_STREQ(real_of(line).failure, "F6103");
  }
}

struct IntegerCase {
  const char* line;
  int value;
  const char* failure;
};

TEST(IntegerField, ReadsTheTypedForms) {
  // At width 4 "12345" is cut to 1234; "#ff" takes base 16, giving 15 * 16 + 15 = 255.
  const IntegerCase cases[] = {
      {"2", 2, nullptr},     {" 1 ", 1, nullptr},  {"+1", 1, nullptr},    {"1 ", 1, nullptr},
      {"0001", 1, nullptr},  {"16#1", 1, nullptr}, {"12", 12, nullptr},   {"12345", 1234, nullptr},
      {"", 0, nullptr},      {"-2", -2, nullptr},  {"#ff", 255, nullptr}, {"2#11", 3, nullptr},
      {"36#Z", 35, nullptr}, {"#", 0, nullptr},    {"-#F", -15, nullptr}, {"1,2", 1, nullptr},
      {"x", 0, "F6101"},     {"1.0", 0, "F6101"},  {"2#2", 0, "F6101"},   {"1a#1", 0, "F6101"},
      {"16#g", 0, "F6101"},  {"#1#", 0, "F6302"},  {"1#1", 0, "F6303"},   {"37#1", 0, "F6303"},
  };
  for (const IntegerCase& c : cases) {
    char kept[32];
    IntegerField f = convert_integer(kept_field_bytes(c.line, 4, kept));
    if (c.failure == nullptr) {
      EXPECT_EQ(f.failure, nullptr) << '"' << c.line << '"';
      EXPECT_EQ(f.value, c.value) << '"' << c.line << '"';
    } else {
      EXPECT_STREQ(f.failure, c.failure) << '"' << c.line << '"';
    }
  }
}

// Plain decimals of any length the field allows and longer: the nearest 32-bit real, as the C
// library's conversion gives it.
TEST(RealField, PlainDecimalsAreTheNearest32BitReal) {
  std::mt19937 random(10);
  const char kDigits[] = "0123456789";
  for (int i = 0; i < 100000; ++i) {
    std::string number;
    if (i % 3 == 0) number += i % 2 ? '-' : '+';
    // Every tenth number may have up to 32 digits, which still stays below 1e32 and so within the
    // 32-bit range.
    int length = 1 + static_cast<int>(random() % (i % 10 == 0 ? 32 : 10));
    int point = static_cast<int>(random() % (length + 1));
    // Runs once more than there are digits, so that the point can also follow the last one.
    for (int j = 0; j <= length; ++j) {
      if (j == point) number += '.';
      if (j < length) number += kDigits[random() % 10];
    }
    RealField f = convert_real(number);
    ASSERT_EQ(f.failure, nullptr) << number;
    float expected = std::strtof(number.c_str(), nullptr);
    // Comparing bytes tells -0 from +0, which == would not.
    ASSERT_EQ(std::memcmp(&f.value, &expected, sizeof expected), 0) << number;
  }
}

}  // namespace
}  // namespace roof
