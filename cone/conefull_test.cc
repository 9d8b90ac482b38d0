/*
 * Checks the cone computation through its printed digits, the height limit at its boundary, and
 * the stop on a result too large to store.
 */
#include "cone/conefull.h"

#include <gtest/gtest.h>

#include "frame/fixed_field.h"
#include "frame/record_format.h"

namespace roof {
namespace {

std::string fixed(Real x, int w, int d) {
  std::string s;
  append_fixed(s, x.value, w, d);
  return s;
}

struct Case {
  float R, H, A;
  const char *S, *D, *L, *C, *AREA;  // as the report prints them
};

TEST(ConeFull, WorkedExamples) {
  // The first two roofs share one area: half the size over four times the angle. At 720 degrees
  // the angle is not reduced, so F is 2 and both arc and area double, 7.613 to 15.226.
  const Case cases[] = {
      {3000, 1200, 90, "   .400", "21.8014", "  3231.099", "  4712.389", "   7.613"},
      {1500, 600, 360, "   .400", "21.8014", "  1615.549", "  9424.778", "   7.613"},
      {1500, 600, 720, "   .400", "21.8014", "  1615.549", " 18849.560", "  15.226"},
      {1000, 100.0001f, 360, "   .100", " 5.7106", "  1004.988", "  6283.186", "   3.157"},
  };
  for (const Case& c : cases) {
    ConeFull r = compute_conefull(Real{c.R}, Real{c.H}, Real{c.A});
    EXPECT_EQ(fixed(r.S, 7, 3), c.S) << c.R << " " << c.H << " " << c.A;
    EXPECT_EQ(fixed(r.D, 7, 4), c.D) << c.R << " " << c.H << " " << c.A;
    EXPECT_EQ(fixed(r.L, 10, 3), c.L) << c.R << " " << c.H << " " << c.A;
    EXPECT_EQ(fixed(r.C, 10, 3), c.C) << c.R << " " << c.H << " " << c.A;
    EXPECT_EQ(fixed(r.AREA, 8, 3), c.AREA) << c.R << " " << c.H << " " << c.A;
  }
}

TEST(ConeFull, HeightMustExceedATenthOfTheRadius) {
  EXPECT_FALSE(conefull_height_accepted(Real{1000}, Real{100}));
  EXPECT_TRUE(conefull_height_accepted(Real{1000}, Real{100.0001f}));
  // 0.1 is held just above 0.1, so exactly a tenth is refused at any radius.
  EXPECT_FALSE(conefull_height_accepted(Real{3000}, Real{300}));
}

// 1e10 / 1e-30 is 1e40, beyond the 32-bit range of about 3.4e38. The slant length, near 1e10,
// still fits, so the stop comes at 203 and not at 202.
TEST(ConeFullDeathTest, AbsurdSlopeOverflowsOnStore) {
  // The expected message starts with this name, so it must be set before the computation fails.
  set_program_name("CONEFULL");
  EXPECT_EXIT(compute_conefull(Real{1e-30f}, Real{1e10f}, Real{90}), ::testing::ExitedWithCode(132),
              "CONEFULL\\(203\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
