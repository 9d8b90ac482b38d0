#include "arch/vltfull.h"

#include <gtest/gtest.h>

#include <cmath>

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
  float L1, H, L0, m;
  const char *R, *Lc, *F, *C, *S1, *S2;  // as the report prints them
};

TEST(VltFull, PrintedResults) {
  const Case cases[] = {
      {5000, 1000, 10000, 0.05f, " 13000.000", "   649.189", "  4482.825", " 31415.930", "  89.657",
       " 102.646"},
      // A half circle: R = L1 and the spring angle is a quarter turn.
      {5000, 5000, 10000, 0.05f, "  5000.000", "   249.688", "  7604.190", " 31415.930", " 152.084",
       " 157.080"},
      // Less than a half circle, with the radius of the next case.
      {3000, 1500, 10000, 0.05f, "  3750.000", "   187.266", "  3290.013", " 18849.560", "  65.800",
       "  69.547"},
      // More than a half circle: the eaves lie below the centre, and the arc reaches down to them.
      {3000, 6000, 10000, 0.05f, "  3750.000", "   187.266", "  8116.271", " 18849.560", " 162.325",
       " 166.072"},
      // A minimum slope steeper than the roof at its eaves: the crown strip is the whole roof.
      {5000, 1000, 10000, 1.0f, " 13000.000", "  5000.000", "      .000", " 31415.930", "    .000",
       " 102.646"},
  };
  for (const Case& c : cases) {
    VltFull r = compute_vltfull(Real{c.L1}, Real{c.H}, Real{c.L0}, Real{c.m});
    SCOPED_TRACE(::testing::Message() << c.L1 << " " << c.H << " " << c.L0 << " " << c.m);
    EXPECT_EQ(fixed(r.R, 10, 3), c.R);
    EXPECT_EQ(fixed(r.Lc, 10, 3), c.Lc);
    EXPECT_EQ(fixed(r.F, 10, 3), c.F);
    EXPECT_EQ(fixed(r.C, 10, 3), c.C);
    EXPECT_EQ(fixed(r.S1, 8, 3), c.S1);
    EXPECT_EQ(fixed(r.S2, 8, 3), c.S2);
  }
}

TEST(VltFull, HalfCircleHasAQuarterTurnSpringAngle) {
  VltFull r = compute_vltfull(Real{5000}, Real{5000}, Real{10000}, Real{0.05f});
  EXPECT_EQ(r.q.value, 1.0f);
  EXPECT_EQ(r.theta1.value, static_cast<float>(kPiExtended / 2));
}

// The arc of one side measured on the circle itself: from the radius to the eave edge, which lies
// R - H above the centre, up to the edge of the crown strip.
TEST(VltFull, FlowLengthIsTheArcDownToTheEaves) {
  const float rises[] = {100, 1000, 2999, 3001, 6000, 30000};
  for (float H : rises) {
    const float L1 = 3000, m = 0.05f;
    VltFull r = compute_vltfull(Real{L1}, Real{H}, Real{10000}, Real{m});
    double spring = std::atan2(double{L1}, double{r.R.value} - H);
    double arc = r.R.value * (spring - std::atan(double{m}));
    EXPECT_NEAR(r.F.value, arc, 1e-5 * arc) << H;
    EXPECT_NEAR(r.S2.value, spring * r.R.value * 10000 * 2e-6, 1e-5 * r.S2.value) << H;
  }
}

TEST(VltFull, CrownStripCoveringTheWholeRoof) {
  // The eaves of a rise of 1000 over 5000 have the slope 5000 / 12000 (R = 13000).
  const float slopes[] = {0.42f, 1.0f, 50.0f};
  for (float m : slopes) {
    VltFull r = compute_vltfull(Real{5000}, Real{1000}, Real{10000}, Real{m});
    EXPECT_EQ(r.F.value, 0.0f) << m;
    EXPECT_EQ(r.S1.value, 0.0f) << m;
    EXPECT_EQ(r.Lc.value, 5000.0f) << m;
    EXPECT_EQ(fixed(r.S2, 8, 3), " 102.646") << m;
  }
  // Just flatter than the eaves, the strip stops short of them.
  VltFull r = compute_vltfull(Real{5000}, Real{1000}, Real{10000}, Real{0.416f});
  EXPECT_GT(r.F.value, 0.0f);
  EXPECT_LT(r.Lc.value, 5000.0f);
}

TEST(VltFullDeathTest, AbsurdRadiusOverflowsOnStore) {
  set_program_name("VLTFULL");
  EXPECT_EXIT(compute_vltfull(Real{1e19f}, Real{0.1f}, Real{10000}, Real{0.05f}),
              ::testing::ExitedWithCode(132), "VLTFULL\\(201\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
