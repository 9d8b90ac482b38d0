#include "dome/capfull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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
  float R1, H, m, A;
  const char *R, *Lc, *FLOW, *C, *AREA1, *AREA2;  // as the report prints them
};

void expect_printed(const Case& c) {
  CapFull r = compute_capfull(Real{c.R1}, Real{c.H}, Real{c.m}, Real{c.A});
  SCOPED_TRACE(::testing::Message() << c.R1 << " " << c.H << " " << c.m << " " << c.A);
  EXPECT_EQ(fixed(r.R, 10, 3), c.R);
  EXPECT_EQ(fixed(r.Lc, 10, 3), c.Lc);
  EXPECT_EQ(fixed(r.FLOW, 10, 3), c.FLOW);
  EXPECT_EQ(fixed(r.C, 10, 3), c.C);
  EXPECT_EQ(fixed(r.AREA1, 8, 3), c.AREA1);
  EXPECT_EQ(fixed(r.AREA2, 8, 3), c.AREA2);
}

TEST(CapFull, WorkedExamples) {
  const Case cases[] = {
      {5000, 1000, 0.05f, 90, " 13000.000", "   649.189", "  4482.825", "  7853.982", "  20.089",
       "  20.420"},
      {3000, 800, 0.1f, 180, "  6025.000", "   599.510", "  2539.755", "  9424.778", "  14.577",
       "  15.142"},
      // The hemisphere: the eaves circle on the sphere's equator.
      {3000, 3000, 0.05f, 90, "  3000.000", "   149.813", "  4562.514", "  4712.389", "  14.120",
       "  14.137"},
  };
  for (const Case& c : cases) expect_printed(c);
}

TEST(CapFull, HemisphereSpringsAtAQuarterTurn) {
  CapFull r = compute_capfull(Real{3000}, Real{3000}, Real{0.05f}, Real{90});
  EXPECT_EQ(r.R.value, 3000.0f);
  EXPECT_EQ(r.q.value, 1.0f);
  EXPECT_EQ(r.theta1.value, static_cast<float>(std::numbers::pi / 2));
}

TEST(CapFull, DoubleAngleDoublesLengthAndAreas) {
  CapFull once = compute_capfull(Real{3000}, Real{800}, Real{0.1f}, Real{360});
  CapFull twice = compute_capfull(Real{3000}, Real{800}, Real{0.1f}, Real{720});
  EXPECT_EQ(twice.C.value, 2 * once.C.value);
  EXPECT_EQ(twice.AREA1.value, 2 * once.AREA1.value);
  EXPECT_EQ(twice.AREA2.value, 2 * once.AREA2.value);
  EXPECT_EQ(twice.FLOW.value, once.FLOW.value);
}

// More than a hemisphere: the eaves circle lies below the sphere's centre, so the flow arc runs
// past the equator.
TEST(CapFull, RiseAboveTheHalfChordFollowsTheArcPastTheEquator) {
  expect_printed({3000, 4000, 0.05f, 90, "  3125.000", "   156.055", "  5639.476", "  4712.389",
                  "  19.616", "  19.635"});
  // The flow arc against an independent construction: the chord from the top to the eaves,
  // sqrt(R1^2 + H^2), subtends twice the spring angle at the centre.
  const float inputs[][3] = {{3000, 4000, 0.05f},
                             {3000, 2000, 0.05f},
                             {3000, 6000, 0.1f},
                             {1000, 20000, 0.3f},
                             {5000, 1000, 0.05f}};
  for (const auto& [R1, H, m] : inputs) {
    CapFull r = compute_capfull(Real{R1}, Real{H}, Real{m}, Real{90});
    double R = (double{R1} * R1 + double{H} * H) / (2.0 * H);
    double spring = 2 * std::asin(std::sqrt(double{R1} * R1 + double{H} * H) / (2 * R));
    EXPECT_NEAR(r.FLOW.value, R * (spring - std::atan(double{m})), 1e-5 * R) << R1 << " " << H;
  }
}

// The minimum slope steeper than the roof at its eaves: the crown is the whole roof.
TEST(CapFull, SteepMinimumSlopeMakesTheCrownTheWholeRoof) {
  const Case cases[] = {
      {3000, 800, 1, 90, "  6025.000", "  3000.000", "      .000", "  4712.389", "    .000",
       "   7.571"},
      // A very flat dome: its sphere radius 1250005 does not fit the field either.
      {5000, 10, 0.05f, 90, "**********", "  5000.000", "      .000", "  7853.982", "    .000",
       "  19.635"},
  };
  for (const Case& c : cases) expect_printed(c);
  CapFull r = compute_capfull(Real{3000}, Real{800}, Real{1}, Real{90});
  EXPECT_EQ(r.Lc.value, 3000.0f);
  EXPECT_EQ(r.FLOW.value, 0.0f);
  EXPECT_EQ(r.AREA1.value, 0.0f);
  EXPECT_EQ(r.Hz.value, 0.0f);
  // Just below the eaves slope the crown still ends inside the roof.
  CapFull inside = compute_capfull(Real{3000}, Real{800}, Real{0.57f}, Real{90});
  EXPECT_LT(inside.Lc.value, 3000.0f);
  EXPECT_GT(inside.FLOW.value, 0.0f);
  EXPECT_GT(inside.AREA1.value, 0.0f);
  EXPECT_EQ(inside.AREA2.value, r.AREA2.value);
}

TEST(CapFullDeathTest, AbsurdRadiusOverflowsOnStore) {
  set_program_name("CAPFULL");
  EXPECT_EXIT(compute_capfull(Real{1e30f}, Real{1}, Real{0.05f}, Real{90}),
              ::testing::ExitedWithCode(132), "CAPFULL\\(202\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
