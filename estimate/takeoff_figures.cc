/*
 * Turns each roof's takeoff into the integers an estimate is priced and ordered by. Lengths become
 * whole micrometres first, are added and multiplied as integers, and are rounded up to the
 * millimetre last, so floating-point error can't add a millimetre. The per-roof functions work on
 * one takeoff; the two list builders multiply by each row's count and need `rows` parallel to
 * `estimate.rows`.
 */
#include "estimate/takeoff_figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "calc/micrometres.h"
#include "estimate/arithmetic.h"

namespace roof::estimate {
namespace {

// Micrometres rounded up to the millimetre; past an int64's millimetres, the most it holds, which
// no amount can price (amount_of refuses it).
std::int64_t millimetres_up(__int128 micrometres) {
  // Adding 999 makes the truncating division round up: 4712389 gives 4713, while 4712000 stays
  // 4712.
  __int128 millimetres = (micrometres + 999) / 1000;
  return millimetres > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(millimetres);
}

std::int64_t saturated(__int128 value) {
  return value > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(value);
}

}  // namespace

TakeoffSettings settings_of(const EstimateRow& row, const Estimate& estimate) {
  auto chosen = [](const std::optional<double>& own, const std::optional<double>& estimate_s) {
    // Presence decides, not value: a roof's own 0 overrides an estimate's 50.
    return own ? own : estimate_s;
  };
  const TakeoffChoices &own = row.takeoff, &all = estimate.takeoff;
  TakeoffSettings settings;
  // Left empty when neither names a width; unlike the other settings, it has no default here.
  settings.work_width_mm = chosen(own.work_width, all.work_width);
  settings.allowance_eaves_mm = chosen(own.allowance_eaves, all.allowance_eaves).value_or(0);
  settings.allowance_ridge_mm = chosen(own.allowance_ridge, all.allowance_ridge).value_or(0);
  settings.length_step_mm = chosen(own.length_step, all.length_step).value_or(10);
  return settings;
}

std::int64_t panels_of(const Takeoff& takeoff) {
  __int128 panels = 0;
  for (const TakeoffRun& run : takeoff.runs) panels += run.count;
  return saturated(panels);
}

std::int64_t panel_millimetres(const Takeoff& takeoff) {
  __int128 total = 0;
  for (const TakeoffRun& run : takeoff.runs)
    total += static_cast<__int128>(run.count) * micrometres(run.length_mm);
  return millimetres_up(total);
}

long long trim_micrometres(const Takeoff& takeoff, Trim::Kind kind) {
  long long total = 0;
  // Each trim is rounded before adding, so the sum matches the printed lengths added by hand.
  for (const Trim& trim : takeoff.trims)
    if (trim.kind == kind) total += std::llround(trim.length_m * 1e6);
  return total;
}

std::int64_t trim_millimetres(const Takeoff& takeoff, Trim::Kind kind) {
  return millimetres_up(trim_micrometres(takeoff, kind));
}

std::vector<TrimLine> trim_lines(const Estimate& estimate, const std::vector<RowFigures>& rows) {
  std::vector<TrimLine> lines;
  for (Trim::Kind kind : {Trim::Kind::eaves, Trim::Kind::ridge, Trim::Kind::verge}) {
    __int128 millimetres = 0;
    // Rounded up per roof, then multiplied: two cones of 4.712389 m need 2 × 4713 = 9426 mm, not
    // 9425.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].takeoff)
        millimetres += static_cast<__int128>(trim_millimetres(*rows[i].takeoff, kind)) *
                       estimate.rows[i].count;
    TrimLine line{kind, saturated(millimetres), estimate.trim_prices[static_cast<int>(kind)]};
    // A refused amount becomes one past kMaxYen, as 0 would look like an unpriced trim.
    line.amount = amount_of(line.millimetres, 1, line.unit_price).value_or(kMaxYen + 1);
    lines.push_back(line);
  }
  return lines;
}

std::vector<OrderLine> order_list(const Estimate& estimate, const std::vector<RowFigures>& rows) {
  // By width ascending, then length descending; the sums in micrometres until they are rounded.
  std::map<std::pair<long long, long long>, std::pair<__int128, __int128>> panels;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].takeoff) continue;
    const Takeoff& takeoff = *rows[i].takeoff;
    for (const TakeoffRun& run : takeoff.runs) {
      long long length = micrometres(run.length_mm);
      // Integer keys let equal lengths meet in one group; the negated length makes the ascending
      // map yield the longest first. A new group starts at zero.
      auto& [count, total] = panels[{micrometres(takeoff.work_width_mm), -length}];
      __int128 added = static_cast<__int128>(run.count) * estimate.rows[i].count;
      count += added;
      total += added * length;
    }
  }
  std::vector<OrderLine> lines;
  // Undoes the key's negation and scale (180500 to 180.5 mm), rounding each group's total just
  // once.
  for (const auto& [key, sums] : panels)
    lines.push_back({key.first / 1000.0, -key.second / 1000.0, saturated(sums.first),
                     millimetres_up(sums.second)});
  return lines;
}

}  // namespace roof::estimate
