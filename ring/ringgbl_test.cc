#include "ring/ringgbl.h"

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

RingGblArea compute(float Rout, float Rcnt, float Rint, float H1, float H2, float A) {
  Real F = ringgbl_share(Real{A});
  return compute_ringgbl_area(Real{Rout}, Real{Rcnt}, Real{Rint}, Real{H1}, Real{H2}, F);
}

struct Case {
  float Rout, Rcnt, Rint, H1, H2, A;
  const char* AREA;  // as the report prints it
};

TEST(RingGbl, WorkedExamples) {
  const Case cases[] = {
      {9000, 6000, 3000, 1500, 1000, 45, "    30.934"},
      {9000, 6000, 3000, 1500, 1000, 360, "   247.470"},
      {9000, 6000, 3000, 1500, 1000, 400, "   274.966"},
      {9000, 6000, 3000, 15000, 12000, 45, "   133.824"},
  };
  for (const Case& c : cases) {
    RingGblArea a = compute(c.Rout, c.Rcnt, c.Rint, c.H1, c.H2, c.A);
    EXPECT_EQ(fixed(a.AREA, 10, 3), c.AREA) << c.Rout << " " << c.H1 << " " << c.A;
  }
}

TEST(RingGbl, FaceAreasUseTheProgramsOwnPi) {
  // With the 32-bit real nearest pi the faces would come out as 158058336 and 89411296.
  RingGblArea a = compute(9000, 6000, 3000, 1500, 1000, 45);
  EXPECT_EQ(a.S1.value, 158058320.0f);
  EXPECT_EQ(a.S2.value, 89411288.0f);
  EXPECT_EQ(a.g1.value, 0.5f);
  EXPECT_EQ(ringgbl_share(Real{45}).value, 0.125f);
}

TEST(RingGbl, RcntSquaredStaysExtendedForBothFaces) {
  // Rcnt squared rounded to 32 bits would make the inner face 89374528.
  RingGblArea a = compute(9000, 5999, 3000, 1500, 1000, 45);
  EXPECT_EQ(a.S2.value, 89374536.0f);
  EXPECT_EQ(a.S1.value, 158089936.0f);
}

TEST(RingGbl, RadiiMustNestOutsideIn) {
  EXPECT_TRUE(ringgbl_centre_radius_accepted(Real{9000}, Real{6000}));
  EXPECT_FALSE(ringgbl_centre_radius_accepted(Real{6000}, Real{6000}));
  EXPECT_FALSE(ringgbl_centre_radius_accepted(Real{5000}, Real{6000}));
  EXPECT_TRUE(ringgbl_inner_radius_accepted(Real{6000}, Real{3000}));
  EXPECT_FALSE(ringgbl_inner_radius_accepted(Real{6000}, Real{6000}));
  EXPECT_FALSE(ringgbl_inner_radius_accepted(Real{6000}, Real{7000}));
}

TEST(RingGblDeathTest, AbsurdMagnitudesOverflowAtTheirStep) {
  set_program_name("RINGGBL");
  // A gradient above the largest 32-bit real.
  EXPECT_EXIT(compute(1.0000001f, 1, 0.5f, 1e38f, 1, 45), ::testing::ExitedWithCode(132),
              "RINGGBL\\(202\\) : run-time error M6104");
  // A face area beyond the 32-bit range, though its square stayed extended.
  EXPECT_EXIT(compute(1e30f, 6000, 3000, 1, 1, 45), ::testing::ExitedWithCode(132),
              "RINGGBL\\(206\\) : run-time error M6104");
  // Faces that fit, taken for a share of more than two billion turns.
  EXPECT_EXIT(compute(1e18f, 6000, 3000, 1, 1, 1e12f), ::testing::ExitedWithCode(132),
              "RINGGBL\\(208\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
