#include "dome/capzone.h"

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
  float R1, R2, H, A;
  const char *R, *FLOW, *C, *AREA;  // as the report prints them
};

void expect_printed(const Case& c) {
  CapZone z = compute_capzone(Real{c.R1}, Real{c.R2}, Real{c.H}, Real{c.A});
  SCOPED_TRACE(::testing::Message() << c.R1 << " " << c.R2 << " " << c.H << " " << c.A);
  EXPECT_EQ(fixed(z.R, 10, 3), c.R);
  EXPECT_EQ(fixed(z.FLOW, 10, 3), c.FLOW);
  EXPECT_EQ(fixed(z.C, 10, 3), c.C);
  EXPECT_EQ(fixed(z.AREA, 8, 3), c.AREA);
}

TEST(CapZone, WorkedExamples) {
  const Case cases[] = {
      {3000, 1000, 500, 90, "  8310.385", "  2066.876", "  4712.389", "   6.527"},
      {2000, 500, 600, 180, "  3461.304", "  1630.585", "  6283.186", "   6.524"},
      // The eaves circle on the sphere's equator.
      {3000, 1800, 2400, 90, "  3000.000", "  2781.886", "  4712.389", "  11.310"},
      // Nearly a closed cap.
      {4000, 0.001f, 1000, 90, "  8500.000", "  4164.636", "  6283.186", "  13.352"},
      // A very flat zone: the sphere radius does not fit its field.
      {5000, 4000, 1, 90, "**********", "  1000.001", "  7853.982", "   7.069"},
  };
  for (const Case& c : cases) expect_printed(c);
}

TEST(CapZone, SquareOfTheRadiusIsStoredBeforeTheRoot) {
  CapZone z = compute_capzone(Real{3000}, Real{1000}, Real{500}, Real{90});
  EXPECT_EQ(z.Rsq.value, 69062496.0f);
  EXPECT_EQ(z.R.value, std::sqrt(69062496.0f));
}

TEST(CapZone, EavesOnTheEquatorSpringAtAQuarterTurn) {
  CapZone z = compute_capzone(Real{3000}, Real{1800}, Real{2400}, Real{90});
  EXPECT_EQ(z.R.value, 3000.0f);
  EXPECT_EQ(z.theta1.value, static_cast<float>(std::numbers::pi / 2));
  z = compute_capzone(Real{4000}, Real{0.001f}, Real{1000}, Real{90});
  EXPECT_EQ(z.R.value, 8500.0f);
}

TEST(CapZone, DoubleAngleDoublesLengthAndArea) {
  CapZone once = compute_capzone(Real{2000}, Real{500}, Real{600}, Real{360});
  CapZone twice = compute_capzone(Real{2000}, Real{500}, Real{600}, Real{720});
  EXPECT_EQ(twice.C.value, 2 * once.C.value);
  EXPECT_EQ(twice.AREA.value, 2 * once.AREA.value);
  EXPECT_EQ(twice.FLOW.value, once.FLOW.value);
}

// Circles below the sphere's centre: the eaves alone, both circles, or the upper circle on the
// equator with the eaves below it.
TEST(CapZone, CirclesBelowTheCentreFollowTheArcPastTheEquator) {
  const Case cases[] = {
      {1000, 900, 1000, 360, "  1078.900", "  1045.406", "  6283.186", "   6.779"},
      // The mirror image of the first worked example: the same arc, turned upside down.
      {1000, 3000, 500, 90, "  8310.385", "  2066.875", "  1570.796", "   6.527"},
      {1000, 1000, 500, 90, "  1030.776", "   505.036", "  1570.796", "    .810"},
      {1800, 3000, 2400, 90, "  3000.000", "  2781.885", "  2827.433", "  11.310"},
  };
  for (const Case& c : cases) expect_printed(c);
  // The flow arc against an independent construction: each circle's angle from the top seen from
  // the centre, which lies c = k / (2 H) below the eaves plane.
  const float inputs[][3] = {{1000, 900, 1000},  {1000, 3000, 500},  {1000, 1000, 500},
                             {3000, 1000, 500},  {3000, 1800, 1500}, {3000, 1800, 3500},
                             {1800, 3000, 1500}, {1800, 3000, 3500}, {10, 20000, 30}};
  for (const auto& [R1, R2, H] : inputs) {
    CapZone z = compute_capzone(Real{R1}, Real{R2}, Real{H}, Real{90});
    double c = (double{R1} * R1 - double{R2} * R2 - double{H} * H) / (2.0 * H);
    double R = std::hypot(double{R1}, c);
    double arc = R * (std::atan2(double{R1}, c) - std::atan2(double{R2}, c + H));
    EXPECT_NEAR(z.FLOW.value, arc, 1e-5 * R) << R1 << " " << R2 << " " << H;
  }
}

TEST(CapZoneDeathTest, AbsurdRadiusOverflowsOnStore) {
  set_program_name("CAPZONE");
  EXPECT_EXIT(compute_capzone(Real{20000}, Real{1}, Real{1e-12f}, Real{90}),
              ::testing::ExitedWithCode(132), "CAPZONE\\(202\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
