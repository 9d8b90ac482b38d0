// The sections of the roofs, from their typed and computed values: the arch with its crown strip
// (complete arch, cap dome, the ring's arched section), the arch cut at a chord (cut arch, zone
// dome), the cone and the frustum, and the ring's gable.
#pragma once

#include "draw/figure.h"
#include "draw/roof_values.h"

namespace roof::draw {

// An arch over springing points at axis ± half-chord through a top `rise` above them, the crown
// strip within the crown half-chord of the axis flatter than the minimum slope.
struct CrownedArch {
  double axis;
  Named half_chord, rise, radius, crown_half_chord, flow, minimum_slope;
};
void add_crowned_arch(View& view, const RoofValues& v, const CrownedArch& arch);

// An arch from eaves of the lower half-chord to a cut of the upper half-chord, `height` higher.
struct CutArch {
  Named lower, upper, height, radius, flow;
};
void add_cut_arch(View& view, const RoofValues& v, const CutArch& arch);

// A cone from the base radius up to the top radius (none: the apex), with its slant length and
// slope angle.
struct ConeSection {
  Named base, top, height, slope, slope_angle, slant;
  bool has_top;
};
void add_cone(View& view, const RoofValues& v, const ConeSection& cone);

// The ring's gable: the ridge circle between the outer and the inner eaves circles.
void add_gable(View& view, const RoofValues& v);

}  // namespace roof::draw
