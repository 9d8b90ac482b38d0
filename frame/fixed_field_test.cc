#include "frame/fixed_field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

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

}  // namespace
}  // namespace roof
