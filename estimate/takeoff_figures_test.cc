// An estimate priced by the m², the panel and the metre, its trims as lines of their own and its
// order list, each figure worked by hand from the takeoff's printed counts and lengths
// (docs/takeoff.md); which settings a roof is taken off with; and a roof with no panels to price.
#include "estimate/takeoff_figures.h"

#include <gtest/gtest.h>

#include "estimate/figures.h"
#include "tests/estimate_lines.h"

namespace roof::estimate {
namespace {

const std::vector<std::string> kVault = {"5000", "1000", "10000", "3000", "0.05"};
const std::vector<std::string> kCone = {"3000", "1200", "90"};

// Two vaults of 2 × 55 panels of 4490 mm by the panel, a cone of 27 panels of 3240 mm by the
// metre and the same cone by its area; eaves and ridge priced by the metre.
Estimate job() {
  return roof_test::takeoff_job();
}

TEST(TakeoffFigures, EachRoofIsPricedByItsOwnQuantity) {
  Figures figures = figures_of(job(), Results::not_kept);
  struct Expected {
    const char* quantity;
    std::int64_t amount;
  } rows[] = {
      {"110", 330'000},    // 110 panels × 2 roofs × 1500
      {"87.480", 69'984},  // 27 × 3.240 m = 87.480 m × 800
      {"7.613", 26'646},   // 7.613 m² × 3500 = 26645.5, half up
  };
  ASSERT_EQ(figures.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(figures.rows[i].failed) << i << figures.rows[i].error;
    EXPECT_EQ(figures.rows[i].quantity, rows[i].quantity) << i;
    EXPECT_EQ(figures.rows[i].amount, rows[i].amount) << i;
  }
}

TEST(TakeoffFigures, TrimsAreLinesOverEveryRoofRoundedUpToTheMillimetre) {
  Figures figures = figures_of(job(), Results::not_kept);
  struct Expected {
    Trim::Kind kind;
    std::int64_t millimetres, amount;
  } trims[] = {
      // 2 × 20 m of vault; each cone's 4.712389 m up to 4.713: 40 + 9.426 = 49.426 m × 1200.
      {Trim::Kind::eaves, 49'426, 59'311},
      {Trim::Kind::ridge, 20'000, 16'000},  // 2 × 10 m of vault ridge; a complete cone has none
      // 2 × 17.9313 up to 17.932, 2 × 6.462198 up to 6.463: 35.864 + 12.926; not priced.
      {Trim::Kind::verge, 48'790, 0},
  };
  ASSERT_EQ(figures.trims.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(figures.trims[k].kind, trims[k].kind);
    EXPECT_EQ(figures.trims[k].millimetres, trims[k].millimetres) << k;
    EXPECT_EQ(figures.trims[k].amount, trims[k].amount) << k;
  }
  // 330000 + 69984 + 26646 + 59311 + 16000; 10 % of it rounded down.
  EXPECT_EQ(figures.subtotal, 501'941);
  EXPECT_EQ(figures.tax, 50'194);
  EXPECT_EQ(figures.total, 552'135);
}

TEST(TakeoffFigures, TheOrderListGroupsPanelsByWidthAndLength) {
  Estimate estimate = job();
  // A third cone under a longer step: 3231.099 up to 100 mm is 3300, a length of its own.
  estimate.rows.push_back({"CONEFULL", kCone, "", 3, 0, Pricing::per_m2, {{}, {}, {}, 100.0}});
  std::vector<OrderLine> order = figures_of(estimate, Results::not_kept).order;
  struct Expected {
    double width, length;
    std::int64_t count, millimetres;
  } lines[] = {
      {180.5, 3300, 81, 267'300},  // 27 × 3 roofs, × 3.300 m
      {180.5, 3240, 54, 174'960},  // the two cones alike: 27 + 27
      {182, 4490, 220, 987'800},   // 55 × 2 sides × 2 roofs
  };
  ASSERT_EQ(order.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(order[k].work_width_mm, lines[k].width) << k;
    EXPECT_EQ(order[k].length_mm, lines[k].length) << k;
    EXPECT_EQ(order[k].count, lines[k].count) << k;
    EXPECT_EQ(order[k].millimetres, lines[k].millimetres) << k;
  }
}

TEST(TakeoffFigures, ARoofsSettingsComeBeforeTheEstimatesAndTheEstimatesBeforeTheProgramsOwn) {
  Estimate estimate;
  estimate.takeoff = {455, 50, std::nullopt, 100};
  estimate.rows = {{"VLTFULL", kVault, "", 1, 0, Pricing::per_m2, {}},
                   {"VLTFULL", kVault, "", 1, 0, Pricing::per_m2, {std::nullopt, 0, 20, 1}},
                   {"VLTFULL", kVault, "", 1, 0, Pricing::per_m2, {182, {}, {}, {}}}};
  struct Expected {
    long long count;
    double length;
  } runs[] = {
      {22, 4600},  // 10 000 / 455 = 21.98 → 22; 4482.825 + 50 up to 100 mm
      {22, 4503},  // 4482.825 + 0 + 20 up to 1 mm
      {55, 4600},  // the vault's own width named again
  };
  Figures figures = figures_of(estimate, Results::not_kept);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(figures.rows[i].takeoff) << i;
    EXPECT_EQ(figures.rows[i].takeoff->runs.at(0).count, runs[i].count) << i;
    EXPECT_EQ(figures.rows[i].takeoff->runs.at(0).length_mm, runs[i].length) << i;
  }
  EXPECT_EQ(settings_of(estimate.rows[1], estimate).work_width_mm, 455);
  EXPECT_EQ(settings_of(estimate.rows[0], Estimate{}).length_step_mm, 10);
  EXPECT_FALSE(settings_of(estimate.rows[0], Estimate{}).work_width_mm);
}

TEST(TakeoffFigures, ARoofWithNoPanelsHasNoAmountByThePanelOrTheMetre) {
  // With m = 1 the whole vault is its crown strip: an area, and no panels.
  const std::vector<std::string> crown_only = {"5000", "1000", "10000", "3000", "1.0"};
  for (Pricing pricing : {Pricing::per_m2, Pricing::per_panel, Pricing::per_metre}) {
    Estimate estimate;
    estimate.rows = {{"VLTFULL", crown_only, "", 1, 1000, pricing}};
    Figures figures = figures_of(estimate, Results::not_kept);
    const RowFigures& row = figures.rows.at(0);
    EXPECT_FALSE(row.takeoff);
    if (pricing == Pricing::per_m2) {
      EXPECT_FALSE(row.failed);
      EXPECT_EQ(row.amount, 102'646);  // 102.646 m² × 1000
    } else {
      EXPECT_TRUE(row.failed);
      EXPECT_EQ(row.amount, 0);
      EXPECT_EQ(row.error.value("code", ""), "no_takeoff") << row.error.dump();
    }
  }
}

}  // namespace
}  // namespace roof::estimate
