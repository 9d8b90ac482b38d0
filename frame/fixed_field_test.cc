#include "frame/fixed_field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace roof {
namespace {

std::string fixed(float x, int w, int d) {
  std::string s;
  append_fixed(s, x, w, d);
  return s;
}

struct Case {
  float x;
  int w, d;
  const char* field;
};

TEST(FixedField, FormatsLikeTheReports) {
  const Case cases[] = {
      {0.5f, 10, 3, "      .500"},
      {0.05f, 10, 3, "      .050"},
      {0.0f, 10, 3, "      .000"},
      {-0.0f, 10, 3, "      .000"},
      {-1.5f, 10, 3, "    -1.500"},
      {-0.0004f, 10, 3, "      .000"},
      {-0.0006f, 10, 3, "     -.001"},
      {0.0005f, 10, 3, "      .001"},  // 0.0005 as a float is just above 0.0005
      {0.00049999f, 10, 3, "      .000"},
      {9.9996f, 10, 3, "    10.000"},
      {12345.678f, 10, 3, " 12345.680"},  // at most seven significant digits
      {123456.78f, 10, 3, "123456.800"},
      {1234567.8f, 10, 3, "**********"},
      {999999.94f, 10, 3, "999999.900"},
      {9999999.0f, 10, 3, "**********"},
      {12345.678f, 8, 3, "********"},
      {999.9996f, 7, 3, "*******"},
      {999.9994f, 7, 3, "999.999"},
      {0.4f, 7, 3, "   .400"},
      {21.8014f, 7, 4, "21.8014"},
      {-9.99994f, 7, 4, "-9.9999"},
      {-14.0362f, 7, 4, "*******"},
      {89.9427f, 7, 4, "89.9427"},
      {0.3f, 5, 0, "   0."},
      {0.6f, 5, 0, "   1."},
      {1.5f, 4, 0, "  2."},
      {0.000001f, 8, 5, "  .00000"},
      {0.000005f, 8, 5, "  .00000"},  // 0.000005 as a float is just below a half unit
      {0.0000051f, 8, 5, "  .00001"},
      {1e-40f, 10, 3, "      .000"},  // a denormal
      {FLT_MAX, 10, 3, "**********"},
      {-FLT_MAX, 19, 3, "*******************"},
      {12345678.0f, 19, 3, "       12345680.000"},
      {9.99999e17f, 19, 0, "999999000000000000."},
      {9.9999999e17f, 19, 0, "*******************"},  // rounds up to 19 digits and a point
      {1e19f, 19, 0, "*******************"},
      {INFINITY, 10, 3, "**********"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed(c.x, c.w, c.d), c.field) << c.x << " in F" << c.w << "." << c.d;
  }
}

// The rounding looks at the exact value and rounds a half up, never to even.
TEST(FixedField, RoundsHalfUpOnTheExactValue) {
  const Case cases[] = {
      {0.0625f, 7, 3, "   .063"},
      {std::nextafter(0.0625f, 0.0f), 7, 3, "   .062"},
      {-0.0625f, 7, 3, "  -.063"},
      {2.5f, 4, 0, "  3."},
      {0.125f, 6, 2, "   .13"},
      {1048576.5f, 12, 1, "   1048577.0"},  // the eighth digit decides the seventh
      {std::nextafter(1048576.5f, 0.0f), 12, 1, "   1048576.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed(c.x, c.w, c.d), c.field) << c.x << " in F" << c.w << "." << c.d;
  }
}

// The field worked out digit by digit from the exact decimal expansion of x: the digits, the
// decimal exponent e, the rounding to min(e + d, 7) digits on the digit after them, a carry out of
// the first digit, the sign, the integer digits, the point and the decimals, the fill.
std::string field_from_exact_digits(float x, int w, int d) {
  if (!std::isfinite(x)) return std::string(static_cast<std::size_t>(w), '*');
  char expansion[400];  // every float is exact in 160 decimals
  std::snprintf(expansion, sizeof expansion, "%.160Lf", std::fabs(static_cast<long double>(x)));
  std::string text = expansion;
  std::size_t point = text.find('.');
  std::string all = text;
  all.erase(point, 1);
  std::size_t first = all.find_first_not_of('0');
  std::string digits;
  int e = 0;
  if (first != std::string::npos) {
    digits = all.substr(first);
    e = static_cast<int>(point) - static_cast<int>(first);
  }
  std::string field;
  if (digits.empty() || e < -d) {
    field.assign(static_cast<std::size_t>(d), '0');
    field.insert(0, d == 0 ? "0." : ".");
  } else {
    int n = std::min(e + d, 7);
    bool up = digits[static_cast<std::size_t>(n)] >= '5';
    digits.resize(static_cast<std::size_t>(n));
    for (int i = n - 1; up && i >= 0; --i) {
      up = digits[static_cast<std::size_t>(i)] == '9';
      digits[static_cast<std::size_t>(i)] = up ? '0' : static_cast<char>(digits[i] + 1);
    }
    if (up) {
      digits.assign(digits.size() + 1, '0');
      digits[0] = '1';
      ++e;
    }
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (std::signbit(x) && !zero) field.push_back('-');
    auto digit = [&](int i) { return i < static_cast<int>(digits.size()) ? digits[i] : '0'; };
    for (int i = 0; i < e; ++i) field += digit(i);
    if (e <= 0 && d == 0) field += '0';
    field += '.';
    for (int i = 0; i < d; ++i) field += i < -e ? '0' : digit(e + i);
  }
  if (static_cast<int>(field.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  field.insert(0, static_cast<std::size_t>(w) - field.size(), ' ');
  return field;
}

// Many values in every field the reports use and a few more: any bit pattern, values of the
// sizes the roofs have, and the 32-bit values next to each half unit of the last decimal.
TEST(FixedField, AgreesWithTheExactDigitsOfManyValues) {
  struct Format {
    int w, d;
  };
  const Format formats[] = {{7, 3},  {7, 4}, {8, 3},  {8, 5},  {9, 3},
                            {10, 3}, {5, 0}, {12, 1}, {19, 0}, {19, 9}};
  std::mt19937 random(8);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  std::uniform_real_distribution<double> exponent(-7, 9);
  for (const Format& f : formats) {
    for (int i = 0; i < 4000; ++i) {
      std::uint32_t bits = any_bits(random);
      float values[4];
      std::memcpy(&values[0], &bits, sizeof bits);
      values[1] = static_cast<float>(std::pow(10.0, exponent(random))) * (i % 2 ? 1 : -1);
      double unit = std::pow(10.0, -f.d), half = (std::floor(values[1] / unit) + 0.5) * unit;
      values[2] = static_cast<float>(half);
      values[3] = std::nextafter(values[2], 0.0f);
      for (float x : values) {
        ASSERT_EQ(fixed(x, f.w, f.d), field_from_exact_digits(x, f.w, f.d))
            << x << " in F" << f.w << "." << f.d;
      }
    }
  }
}

}  // namespace
}  // namespace roof
