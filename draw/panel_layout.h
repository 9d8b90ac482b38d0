// The panel layout (割付図) on a roof's plan: the seams of every run of its takeoff, each run's
// panel count and panel length as dimensions, and the verges marked.
#pragma once

#include <optional>

#include "calc/takeoff.h"
#include "draw/figure.h"
#include "draw/roof_values.h"

namespace roof::draw {

// One run laid on a sector: its panels side by side along the circle of `widest` (where the
// takeoff counts them), their seams radial from `eaves` to `top`.
struct SectorRun {
  double eaves, top, widest;
};

// Lays the takeoff's runs (in its order) on the sector of the angle `A`; the verges where it is
// under a full turn, from `inner` to `outer`.
void add_sector_layout(View& view, const RoofValues& v, const Takeoff& takeoff,
                       const std::vector<SectorRun>& runs, double inner, double outer);

// Lays an arch roof's two sides on its rectangle: each side's panels side by side along L0, from
// the eaves at ∓ `half_chord` to the ridge run's edge at ∓ `strip`.
void add_arch_layout(View& view, const RoofValues& v, const Takeoff& takeoff, double half_chord,
                     double strip);

}  // namespace roof::draw
