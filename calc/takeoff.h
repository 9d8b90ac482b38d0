// The panel takeoff (材料拾い) of a computed roof: the panel runs to order and the trims (役物).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/real.h"

namespace roof {

struct Shape;

// How a roof is covered: the panels' work width (働き幅) and how their length is made up. The
// work width is the program's own (the printed W) unless the roof names another.
// The largest setting in mm, the widest length a report's field prints: no panel is meant beyond
// it, and within it a takeoff's lengths in micrometres stay far inside 64 bits.
inline constexpr double kMostTakeoffSettingMm = 1'000'000;

// Why `mm` cannot be a takeoff setting: " must be above 0" for a work width or step (`positive`),
// " must not be below 0" for an allowance, " must not be above 1000000 mm" beyond the bound (or
// not a number); "" when it can. The caller puts the setting's name in front. Inline, as the
// request's reading is built alone for fuzzing.
inline const char* takeoff_setting_fault(double mm, bool positive) {
  if (positive ? !(mm > 0) : !(mm >= 0))
    return positive ? " must be above 0" : " must not be below 0";
  if (!(mm <= kMostTakeoffSettingMm)) return " must not be above 1000000 mm";
  return "";
}

struct TakeoffSettings {
  std::optional<double> work_width_mm;  // e.g. 455; empty: the program's own
  double allowance_eaves_mm = 0;        // 軒先の出, added to each panel at the eaves
  double allowance_ridge_mm = 0;        // 棟側の差込, added at the ridge, crown strip or top
  double length_step_mm = 10;           // a panel's length is rounded up to a multiple of this
};

// One run of panels side by side, all of one length: what is ordered for that part of the roof.
struct TakeoffRun {
  std::string name;  // "cone", "side 1", "outer half", ...
  long long count;   // panels, at the run's widest line
  double length_mm;  // each panel's length, allowances and rounding included
  double material_m2;
  double waste_percent;  // ロス: material over the area the run covers, less one
  // What the count and length are made from, for a spreadsheet to make them again: the line the
  // run covers at its widest and its flow length before the allowances, in mm.
  double widest_mm = 0, flow_mm = 0;
};

// An edge of the roof that a trim covers, with its length over the whole roof.
struct Trim {
  enum class Kind { eaves, ridge, verge };  // 軒先, 棟 or the crown strip's edge, ケラバ
  Kind kind;
  double length_m;
};

// The trims' names as ROOFCALC's columns and ROOFWEB's answers name them, in the order of Kind.
inline constexpr const char* kTrimNames[] = {"eaves", "ridge", "verge"};

struct Takeoff {
  double work_width_mm = 0;  // the panels' work width that the counts are of
  std::vector<TakeoffRun> runs;
  std::vector<Trim> trims;
};

// The panel rule in whole micrometres, so that a count or a length lands on a whole number
// exactly when the printed values say so: no floating point enters the rounding.
struct PanelRule {
  long long work_width_um, allowance_um, step_um;
};

// The rule of `settings`, with `own_width_um` where they name no work width; empty when a
// setting is out of range (a work width or step not above 0, an allowance below 0).
std::optional<PanelRule> panel_rule(const TakeoffSettings& settings, long long own_width_um);

// The run `name` that covers `widest_um` at its widest with panels of the flow length `flow_um`,
// `area_m2` of roof under it.
TakeoffRun panel_run(std::string name, long long widest_um, long long flow_um, double area_m2,
                     const PanelRule& rule);

// The takeoff of a row that `shape` has computed into `columns` (every printed value, in column
// order); empty when a length it needs is not above 0 or does not fit its printed field, or when a
// setting is out of range.
std::optional<Takeoff> takeoff_of_row(const Shape& shape, const Real* columns,
                                      const TakeoffSettings& settings);

}  // namespace roof
