#include "arch/vltzone.h"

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
  float L1, L2, H, L0;
  const char *R, *F, *S1, *S2;  // as the report prints them
};

TEST(VltZone, PrintedResults) {
  const Case cases[] = {
      {5000, 2000, 1000, 10000, " 11180.340", "  3172.915", "  63.458", " 103.675"},
      // The eaves below the centre, the cut above it.
      {5000, 1000, 6000, 10000, "  5099.020", "  8009.521", " 160.190", " 180.321"},
      {5000, 5000, 1000, 10000, "  5024.938", "  1001.662", "  20.033", " 167.880"},
      // Both edges below the centre: the cut is the wider one.
      {5000, 6000, 1000, 10000, "  7810.250", "  1416.152", "  28.323", " 382.211"},
      // The cut exactly at the level of the centre.
      {3000, 5000, 4000, 10000, "  5000.000", "  4636.476", "  92.730", " 249.809"},
      // Equal half-chords close to the centre: 32 bits of L1 / R leave only part of the 10 mm arc.
      {12345.6f, 12345.6f, 10, 10000, " 12345.600", "     9.173", "    .183", " 387.934"},
  };
  for (const Case& c : cases) {
    VltZone r = compute_vltzone(Real{c.L1}, Real{c.L2}, Real{c.H}, Real{c.L0});
    SCOPED_TRACE(::testing::Message() << c.L1 << " " << c.L2 << " " << c.H << " " << c.L0);
    EXPECT_EQ(fixed(r.R, 10, 3), c.R);
    EXPECT_EQ(fixed(r.F, 10, 3), c.F);
    EXPECT_EQ(fixed(r.S1, 8, 3), c.S1);
    EXPECT_EQ(fixed(r.S2, 8, 3), c.S2);
  }
}

TEST(VltZone, CutAtTheCentreHasAQuarterTurnCutAngle) {
  VltZone r = compute_vltzone(Real{3000}, Real{5000}, Real{4000}, Real{10000});
  EXPECT_EQ(r.R.value, 5000.0f);
  EXPECT_EQ(r.theta2.value, static_cast<float>(kPiExtended / 2));
}

// The arc of one side measured on the circle itself: each edge lies at its own height above the
// centre (the eaves (L1² - L2² - H²) / 2H, the cut H higher), on either side of it.
TEST(VltZone, FlowLengthIsTheArcFromTheCutToTheEaves) {
  struct Edges {
    float L1, L2, H;
  };
  const Edges cases[] = {
      {5000, 2000, 1000}, {5000, 1000, 6000}, {3000, 2900, 1000},
      {5000, 6000, 1000}, {1000, 900, 1000},  {4000, 3000, 2500},
  };
  for (const Edges& e : cases) {
    VltZone r = compute_vltzone(Real{e.L1}, Real{e.L2}, Real{e.H}, Real{10000});
    double L1 = e.L1, L2 = e.L2, H = e.H;
    double eaves = (L1 * L1 - L2 * L2 - H * H) / (2 * H), cut = eaves + H;
    double spring = std::atan2(L1, eaves), arc = r.R.value * (spring - std::atan2(L2, cut));
    SCOPED_TRACE(::testing::Message() << e.L1 << " " << e.L2 << " " << e.H);
    EXPECT_GT(r.F.value, 0.0f);
    EXPECT_NEAR(r.F.value, arc, 1e-5 * arc);
    EXPECT_NEAR(r.S2.value, spring * r.R.value * 10000 * 2e-6, 1e-5 * r.S2.value);
  }
}

TEST(VltZoneDeathTest, FlatArchWithLongChordsOverflowsOnStore) {
  set_program_name("VLTZONE");
  EXPECT_EXIT(compute_vltzone(Real{1e9f}, Real{1}, Real{0.01f}, Real{10000}),
              ::testing::ExitedWithCode(132), "VLTZONE\\(201\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
