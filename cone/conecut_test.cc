#include "cone/conecut.h"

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

ConeCut compute(float R1, float R2, float H, float A) {
  return compute_conecut(Real{R1}, Real{R2}, Real{H}, Real{A});
}

struct Case {
  float R1, R2, H, A;
  const char *S, *D, *L, *C, *AREA;  // as the report prints them
  float Hc;
};

TEST(ConeCut, WorkedExamples) {
  const Case cases[] = {
      {2500, 500, 1000, 90, "   .500", "26.5651", "  2236.068", "  3926.991", "   5.269", 1250},
      {4000, 3000, 500, 90, "   .500", "26.5651", "  1118.034", "  6283.186", "   6.147", 2000},
      // Radii that differ by little against the height: the slope no longer fits its field. (L, C
      // and AREA of this roof worked out by hand: sqrt(1000001), 500 pi, 1999 pi L / 4 * 1E-6.)
      {1000, 999, 1000, 90, "*******", "89.9427", "  1000.000", "  1570.796", "   1.570", 1e6f},
  };
  for (const Case& c : cases) {
    ConeCut r = compute(c.R1, c.R2, c.H, c.A);
    SCOPED_TRACE(testing::Message() << c.R1 << " " << c.R2 << " " << c.H << " " << c.A);
    EXPECT_EQ(fixed(r.S, 7, 3), c.S);
    EXPECT_EQ(fixed(r.D, 7, 4), c.D);
    EXPECT_EQ(fixed(r.L, 10, 3), c.L);
    EXPECT_EQ(fixed(r.C, 10, 3), c.C);
    EXPECT_EQ(fixed(r.AREA, 8, 3), c.AREA);
    EXPECT_EQ(r.Hc.value, c.Hc);
  }
}

TEST(ConeCut, TwoFullTurnsDoubleTheArcAndTheArea) {
  ConeCut once = compute(2500, 500, 1000, 360);
  ConeCut twice = compute(2500, 500, 1000, 720);
  EXPECT_EQ(twice.C.value, 2 * once.C.value);
  EXPECT_EQ(twice.AREA.value, 2 * once.AREA.value);
  EXPECT_EQ(twice.L.value, once.L.value);
}

// Roofs whose printed results depend on how the steps are formed (worked out in exact arithmetic,
// rounding only the stored values): the radius difference kept extended gives L = 4239.9724546...,
// stored as 4239.97266; a difference stored in 32 bits would print 4239.972. The cone height from
// (R1 / d) * H gives areas stored as 19.9724998 and 33.4724998; taken from the stored slope as
// R1 * S they would print 19.973 and 33.473.
TEST(ConeCut, StepsKeepTheirExtendedValues) {
  EXPECT_EQ(fixed(compute(3927.9f, 368.1f, 2303.3f, 152).L, 10, 3), "  4239.973");
  EXPECT_EQ(fixed(compute(1355.7f, 968.7f, 3111.8f, 314).AREA, 8, 3), "  19.972");
  EXPECT_EQ(fixed(compute(4338.7f, 3195.0f, 2288.6f, 199).AREA, 8, 3), "  33.472");
}

// The dialog refuses a top radius above the base radius; the computation itself takes the area as
// the difference of two cone surfaces, which for such a roof is the mirrored frustum's surface
// with a negative sign (the closed frustum formula would give it positive).
TEST(ConeCut, AreaIsTheDifferenceOfTwoConeSurfaces) {
  ConeCut r = compute(1000, 3000, 500, 360);
  EXPECT_EQ(fixed(r.S, 7, 3), "  -.250");
  EXPECT_EQ(fixed(r.D, 7, 4), "*******");
  EXPECT_EQ(fixed(r.D, 8, 4), "-14.0362");
  EXPECT_EQ(fixed(r.AREA, 8, 3), " -25.906");
}

TEST(ConeCut, TopRadiusMustBeBelowTheBaseRadius) {
  EXPECT_TRUE(conecut_top_radius_accepted(Real{2500}, Real{500}));
  EXPECT_TRUE(conecut_top_radius_accepted(Real{1000}, Real{999.99994f}));  // one unit below
  EXPECT_FALSE(conecut_top_radius_accepted(Real{1000}, Real{1000}));
  EXPECT_FALSE(conecut_top_radius_accepted(Real{1000}, Real{3000}));
}

struct OverflowCase {
  float R1, R2, H, A;
  const char* at;  // the failure report's location
};

TEST(ConeCutDeathTest, AbsurdMagnitudesOverflowOnStore) {
  set_program_name("CONECUT");
  const OverflowCase cases[] = {
      {3e38f, 1, 3e38f, 90, "CONECUT\\(202\\)"},        // slant length
      {2e-30f, 1e-30f, 1e10f, 90, "CONECUT\\(203\\)"},  // slope
      {3e38f, 1, 1, 360, "CONECUT\\(205\\)"},           // circumference length
      {2, 1, 3e38f, 90, "CONECUT\\(206\\)"},            // cone height
      {1e25f, 5e24f, 1e25f, 360, "CONECUT\\(207\\)"},   // roof area
  };
  for (const OverflowCase& c : cases) {
    EXPECT_EXIT(compute(c.R1, c.R2, c.H, c.A), ::testing::ExitedWithCode(132),
                std::string(c.at) + " : run-time error M6104")
        << c.R1 << " " << c.R2 << " " << c.H << " " << c.A;
  }
}

}  // namespace
}  // namespace roof
