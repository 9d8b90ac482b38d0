// The panel takeoff of each shape's worked roof against the results worked by hand in
// docs/takeoff.md, and the rounding at its edges: a count that lands on a whole number of panels,
// one a micrometre over, the length step, the allowances, a sector under and at a full turn.
#include "calc/takeoff.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/row_inputs.h"
#include "calc/shape_table.h"

namespace roof {
namespace {

struct ExpectedRun {
  const char* name;
  long long count;
  double length_mm, material_m2, waste_percent;
};

struct ExpectedTrim {
  Trim::Kind kind;
  double length_m;
};

struct Case {
  const char* what;
  const char* shape;
  std::vector<std::string_view> typed;  // as a row types them
  TakeoffSettings settings;
  std::vector<ExpectedRun> runs;
  std::vector<ExpectedTrim> trims;
};

using K = Trim::Kind;

std::optional<Takeoff> takeoff_of(const Shape& shape, const std::vector<std::string_view>& typed,
                                  const TakeoffSettings& settings) {
  Real inputs[kMaxInputs], columns[kMaxColumns];
  RowError error;
  EXPECT_TRUE(read_inputs(shape, typed.data(), static_cast<int>(typed.size()), inputs, error))
      << error.reason;
  shape.compute(inputs, columns);
  return takeoff_of_row(shape, columns, settings);
}

void expect_takeoff(const Case& c) {
  SCOPED_TRACE(std::string(c.shape) + ": " + c.what);
  const Shape* shape = find_shape(c.shape);
  ASSERT_NE(shape, nullptr);
  std::optional<Takeoff> t = takeoff_of(*shape, c.typed, c.settings);
  ASSERT_TRUE(t.has_value());
  ASSERT_EQ(t->runs.size(), c.runs.size());
  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    const TakeoffRun& got = t->runs[i];
    const ExpectedRun& want = c.runs[i];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.count, want.count) << want.name;
    EXPECT_EQ(got.length_mm, want.length_mm) << want.name;  // whole micrometres: exact
    EXPECT_NEAR(got.material_m2, want.material_m2, 5e-7) << want.name;
    EXPECT_NEAR(got.waste_percent, want.waste_percent, 1e-3) << want.name;
  }
  ASSERT_EQ(t->trims.size(), c.trims.size());
  for (std::size_t i = 0; i < c.trims.size(); ++i) {
    EXPECT_EQ(t->trims[i].kind, c.trims[i].kind) << i;
    EXPECT_NEAR(t->trims[i].length_m, c.trims[i].length_m, 5e-7) << i;
  }
}

// Each shape's worked roof with the program's own work width and no allowances, as worked by
// hand; the trims to the micrometre.
TEST(Takeoff, WorkedRoofsOfTheEightShapes) {
  const Case cases[] = {
      {"sector of 90",
       "CONEFULL",
       {"3000", "1200", "90"},
       {},
       {{"cone", 27, 3240, 15.79014, 107.410}},
       {{K::eaves, 4.712389}, {K::verge, 6.462198}}},
      {"full turn: no verge",
       "CONEFULL",
       {"1500", "600", "360"},
       {},
       {{"cone", 53, 1620, 15.49773, 103.569}},
       {{K::eaves, 9.424778}}},
      {"sector of 90",
       "CONECUT",
       {"2500", "500", "1000", "90"},
       {},
       {{"cone", 22, 2240, 8.89504, 68.818}},
       {{K::eaves, 3.926991}, {K::ridge, 0.785398}, {K::verge, 4.472136}}},
      {"sector of 90",
       "CAPFULL",
       {"5000", "1000", "0.05", "90"},
       {},
       {{"dome", 44, 4490, 35.65958, 77.508}},
       {{K::eaves, 7.853982}, {K::ridge, 1.019744}, {K::verge, 8.965650}}},
      {"sector of 90",
       "CAPZONE",
       {"3000", "1000", "500", "90"},
       {},
       {{"dome", 27, 2070, 10.088145, 54.560}},
       {{K::eaves, 4.712389}, {K::ridge, 1.570796}, {K::verge, 4.133752}}},
      {"own width 182",
       "VLTFULL",
       {"5000", "1000", "10000", "3000", "0.05"},
       {},
       {{"side 1", 55, 4490, 44.9449, 0.260}, {"side 2", 55, 4490, 44.9449, 0.260}},
       {{K::eaves, 20}, {K::ridge, 10}, {K::verge, 17.9313}}},
      {"own width 182",
       "VLTZONE",
       {"5000", "2000", "1000", "10000", "3000"},
       {},
       {{"side 1", 55, 3180, 31.8318, 0.324}, {"side 2", 55, 3180, 31.8318, 0.324}},
       {{K::eaves, 20}, {K::ridge, 10}, {K::verge, 12.691660}}},
      {"sector of 60",
       "RINGVLT",
       {"9000", "6000", "3000", "1500", "0.05", "60"},
       {},
       {{"outer half", 53, 3300, 31.56945, 18.933}, {"inner half", 34, 3300, 20.2521, 36.842}},
       {{K::eaves, 12.566371}, {K::ridge, 6.283185}, {K::verge, 13.160052}}},
      {"sector of 45",
       "RINGGBL",
       {"9000", "6000", "3000", "1500", "1000", "45"},
       {},
       {{"outer face", 40, 3360, 24.2592, 22.786}, {"inner face", 27, 3170, 15.448995, 38.229}},
       {{K::eaves, 9.424778}, {K::ridge, 4.712389}, {K::verge, 13.0328}}},
  };
  for (const Case& c : cases) expect_takeoff(c);
}

TakeoffSettings settings(double width_mm, double eaves_mm, double ridge_mm, double step_mm) {
  TakeoffSettings s;
  if (width_mm > 0) s.work_width_mm = width_mm;
  s.allowance_eaves_mm = eaves_mm;
  s.allowance_ridge_mm = ridge_mm;
  s.length_step_mm = step_mm;
  return s;
}

// The worked complete arch with the ridge length and the panel settings changed: the count and the
// length round up in whole micrometres of the printed values, so a width that is a whole number of
// panels takes no extra one and a micrometre more takes one; a length on the step stays.
TEST(Takeoff, CountAndLengthRoundUpInWholeMicrometres) {
  const std::vector<std::string_view> L0_9100 = {"5000", "1000", "9100", "3000", "0.05"};
  const std::vector<std::string_view> L0_over = {"5000", "1000", "9100.001", "3000", "0.05"};
  const std::vector<std::string_view> worked = {"5000", "1000", "10000", "3000", "0.05"};
  const std::vector<ExpectedTrim> trims_9100 = {
      {K::eaves, 18.2}, {K::ridge, 9.1}, {K::verge, 17.9313}};
  const std::vector<ExpectedTrim> trims_over = {
      {K::eaves, 18.200002}, {K::ridge, 9.100001}, {K::verge, 17.9313}};
  const std::vector<ExpectedTrim> trims_worked = {
      {K::eaves, 20}, {K::ridge, 10}, {K::verge, 17.9313}};
  struct Sides {
    const char* what;
    std::vector<std::string_view> typed;
    TakeoffSettings settings;
    ExpectedRun side;  // both sides alike
    std::vector<ExpectedTrim> trims;
  };
  const Sides cases[] = {
      {"9100 is 50 panels of 182 exactly", L0_9100, {}, {"", 50, 4490, 40.859, 0.161}, trims_9100},
      {"9100.001 is one more", L0_over, {}, {"", 51, 4490, 41.67618, 2.164}, trims_over},
      {"9100 is 20 panels of 455 exactly",
       L0_9100,
       settings(455, 0, 0, 10),
       {"", 20, 4490, 40.859, 0.161},
       trims_9100},
      {"9100.001 on 455 is one more",
       L0_over,
       settings(455, 0, 0, 10),
       {"", 21, 4490, 42.90195, 5.169},
       trims_over},
      {"a 1 mm step", worked, settings(0, 0, 0, 1), {"", 55, 4483, 44.87483, 0.103}, trims_worked},
      {"both allowances",
       worked,
       settings(0, 50, 100, 10),
       {"", 55, 4640, 46.4464, 3.609},
       trims_worked},
      {"flow and allowance on the step",
       worked,
       settings(0, 7.175, 0, 10),
       {"", 55, 4490, 44.9449, 0.260},
       trims_worked},
      {"a micrometre over the step",
       worked,
       settings(0, 0, 7.176, 10),
       {"", 55, 4500, 45.045, 0.483},
       trims_worked},
  };
  for (const Sides& c : cases) {
    ExpectedRun side1 = c.side, side2 = c.side;
    side1.name = "side 1";
    side2.name = "side 2";
    expect_takeoff({c.what, "VLTFULL", c.typed, c.settings, {side1, side2}, c.trims});
  }
}

// A full turn has no verge on the ring either; its faces widen with the turn.
TEST(Takeoff, FullRingHasNoVerge) {
  expect_takeoff({"full turn",
                  "RINGGBL",
                  {"9000", "6000", "3000", "1500", "1000", "360"},
                  {},
                  {{"outer face", 314, 3360, 190.43472, 20.484},
                   {"inner face", 209, 3170, 119.586665, 33.749}},
                  {{K::eaves, 75.398224}, {K::ridge, 37.699112}}});
}

// No takeoff where there is no roof to cover or no rule to cover it by.
TEST(Takeoff, NoneWithoutARoofOrARule) {
  struct NoCase {
    const char* what;
    const char* shape;
    std::vector<std::string_view> typed;
    TakeoffSettings settings;
  };
  const std::vector<std::string_view> arch = {"5000", "1000", "10000", "3000", "0.05"};
  const NoCase cases[] = {
      {"the whole arch is the crown strip: flow .000",
       "VLTFULL",
       {"5000", "1000", "10000", "3000", "1.0"},
       {}},
      {"an eaves length printed as overflow fill", "CONEFULL", {"400000", "100000", "360"}, {}},
      {"a work width of 0", "VLTFULL", arch, settings(0.0004, 0, 0, 10)},
      {"a step of 0", "VLTFULL", arch, settings(0, 0, 0, 0)},
      {"an allowance below 0", "VLTFULL", arch, settings(0, -1, 0, 10)},
      {"an allowance beyond the bound", "VLTFULL", arch, settings(0, 1e15, 0, 10)},
  };
  for (const NoCase& c : cases) {
    const Shape* shape = find_shape(c.shape);
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(takeoff_of(*shape, c.typed, c.settings).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace roof
