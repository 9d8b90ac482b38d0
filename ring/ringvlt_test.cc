#include "ring/ringvlt.h"

#include <gtest/gtest.h>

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

RingVlt compute(float Rout, float Rcnt, float H, float m, float A) {
  return compute_ringvlt(Real{Rout}, Real{Rcnt}, Real{H}, Real{m}, Real{A});
}

struct Case {
  float Rout, Rcnt, H, m, A;
  const char *D, *Rarc, *Lc, *L, *C, *S1, *S2;  // as the report prints them
};

void expect_printed(const Case& c) {
  RingVlt r = compute(c.Rout, c.Rcnt, c.H, c.m, c.A);
  SCOPED_TRACE(testing::Message() << c.Rout << " " << c.Rcnt << " " << c.H << " " << c.m << " "
                                  << c.A);
  EXPECT_EQ(fixed(r.D, 10, 3), c.D);
  EXPECT_EQ(fixed(r.Rarc, 10, 3), c.Rarc);
  EXPECT_EQ(fixed(r.Lc, 10, 3), c.Lc);
  EXPECT_EQ(fixed(r.L, 10, 3), c.L);
  EXPECT_EQ(fixed(r.C, 10, 3), c.C);
  EXPECT_EQ(fixed(r.S1, 8, 3), c.S1);
  EXPECT_EQ(fixed(r.S2, 8, 3), c.S2);
}

TEST(RingVlt, WorkedExamples) {
  const Case cases[] = {
      {9000, 6000, 1500, 0.05f, 60, "  3000.000", "  3750.000", "   187.266", "  3290.013",
       "  9424.778", "  41.344", "  43.698"},
      {9000, 6000, 1500, 0.05f, 360, "  3000.000", "  3750.000", "   187.266", "  3290.013",
       " 56548.670", " 248.061", " 262.187"},
      {9000, 6000, 1500, 0.05f, 720, "  3000.000", "  3750.000", "   187.266", "  3290.013",
       "113097.300", " 496.122", " 524.373"},
      // A rise below the half-chord: the minor arc of the circle of radius 3250.
      {9000, 6000, 2000, 0.1f, 60, "  3000.000", "  3250.000", "   323.387", "  3498.094",
       "  9424.778", "  43.958", "  48.029"},
  };
  for (const Case& c : cases) expect_printed(c);
  // Two full turns give exactly twice the results of one.
  RingVlt one = compute(9000, 6000, 1500, 0.05f, 360), two = compute(9000, 6000, 1500, 0.05f, 720);
  EXPECT_EQ(two.C.value, 2 * one.C.value);
  EXPECT_EQ(two.S1.value, 2 * one.S1.value);
  EXPECT_EQ(two.S2.value, 2 * one.S2.value);
}

TEST(RingVlt, PiTimesRcntEntersBothAreasUnrounded) {
  // The worked example's ring over the full circle: with pi Rcnt rounded to 32 bits between the
  // steps, S2 would come out one unit higher, at 262.186584.
  RingVlt r = compute(9000, 6000, 1500, 0.05f, 360);
  EXPECT_EQ(r.S2.value, 262.186554f);
  EXPECT_EQ(r.S1.value, 248.061157f);
}

TEST(RingVlt, RiseAboveTheHalfChordTakesTheMajorArc) {
  // The circle of radius 3250 again, now with the springing points 1250 below its centre: the
  // half arc runs beyond the right angle, so L, S1 and S2 grow; Rarc, Lc and C stay.
  expect_printed({9000, 6000, 4500, 0.1f, 60, "  3000.000", "  3250.000", "   323.387",
                  "  6064.236", "  9424.778", "  76.205", "  80.276"});
  // Through the semicircle the half central angle grows without a jump.
  const Real half_turn{static_cast<float>(std::numbers::pi / 2)};
  RingVlt below = compute(9000, 6000, 2999, 0.1f, 60);
  RingVlt semicircle = compute(9000, 6000, 3000, 0.1f, 60);
  RingVlt above = compute(9000, 6000, 3001, 0.1f, 60);
  EXPECT_EQ(semicircle.theta.value, half_turn.value);
  EXPECT_LT(below.theta.value, half_turn.value);
  EXPECT_GT(above.theta.value, half_turn.value);
  EXPECT_NEAR(above.theta.value, half_turn.value, 1e-3);
  EXPECT_LT(below.S2.value, semicircle.S2.value);
  EXPECT_LT(semicircle.S2.value, above.S2.value);
}

TEST(RingVlt, SectionFlatterThanTheMinimumSlopeHasNoFlowLength) {
  // The arch of the worked example rises at 4/3 at its springing; a minimum slope of 2 is steeper
  // everywhere, so the crown strip is the whole section. S2 does not depend on the slope.
  expect_printed({9000, 6000, 1500, 2, 60, "  3000.000", "  3750.000", "  3000.000", "      .000",
                  "  9424.778", "    .000", "  43.698"});
  // Just under the springing slope, a thin steep band is left.
  RingVlt steep_band = compute(9000, 6000, 1500, 1.33f, 60);
  EXPECT_GT(steep_band.L.value, 0);
  EXPECT_LT(steep_band.L.value, 10);
  EXPECT_LT(steep_band.Lc.value, 3000);
}

TEST(RingVlt, LargeRingOverflowsTheAreaFields) {
  RingVlt r = compute(70000, 50000, 20000, 0.05f, 360);
  EXPECT_NEAR(r.S1.value, 19111, 1);
  EXPECT_NEAR(r.S2.value, 19739, 1);
  EXPECT_EQ(fixed(r.S1, 8, 3), "********");
  EXPECT_EQ(fixed(r.S2, 8, 3), "********");
  EXPECT_EQ(fixed(r.C, 10, 3), "439823.000");
}

TEST(RingVlt, CentreRadiusMustLieInsideTheOuterRadius) {
  EXPECT_TRUE(ringvlt_centre_radius_accepted(Real{9000}, Real{6000}));
  EXPECT_TRUE(ringvlt_centre_radius_accepted(Real{9000}, Real{8999.999f}));
  EXPECT_FALSE(ringvlt_centre_radius_accepted(Real{6000}, Real{6000}));
  EXPECT_FALSE(ringvlt_centre_radius_accepted(Real{5000}, Real{6000}));
}

TEST(RingVltDeathTest, AbsurdlyFlatArchOverflowsOnStore) {
  set_program_name("RINGVLT");
  EXPECT_EXIT(compute(20000, 10000, 1e-35f, 0.05f, 60), ::testing::ExitedWithCode(132),
              "RINGVLT\\(203\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
