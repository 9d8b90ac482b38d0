// The takeoff of an estimate's roofs in whole numbers: the panels and metres a roof is priced by,
// the trims over every roof and the order list (発注リスト), each checkable by hand from the
// takeoff's printed counts and lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/takeoff.h"
#include "estimate/estimate.h"
#include "estimate/figures.h"

namespace roof::estimate {

// The settings a roof of `estimate` is taken off with: its own, else the estimate's, else the
// program's.
TakeoffSettings settings_of(const EstimateRow& row, const Estimate& estimate);

// The panels of one roof: the counts of its runs added.
std::int64_t panels_of(const Takeoff& takeoff);

// The length of one roof's panels, count × length over its runs, rounded up to the millimetre.
std::int64_t panel_millimetres(const Takeoff& takeoff);

// The length of one roof's trims of `kind` as the takeoff prints it, to the micrometre.
long long trim_micrometres(const Takeoff& takeoff, Trim::Kind kind);

// That length rounded up to the millimetre: an order never falls short.
std::int64_t trim_millimetres(const Takeoff& takeoff, Trim::Kind kind);

// The three trims, eaves, ridge and verge, over the roofs of `estimate`, `rows` their figures.
std::vector<TrimLine> trim_lines(const Estimate& estimate, const std::vector<RowFigures>& rows);

// The panels of the roofs (`rows` their figures) grouped by work width and length: the narrowest
// width first, the longest panels of it first.
std::vector<OrderLine> order_list(const Estimate& estimate, const std::vector<RowFigures>& rows);

}  // namespace roof::estimate
