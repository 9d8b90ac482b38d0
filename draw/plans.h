// The plans of the roofs: the sector of a circle or of a ring that the circumferential angle
// covers (the whole circle from 360 degrees on), and the rectangle of an arch roof.
#pragma once

#include <optional>
#include <vector>

#include "draw/figure.h"
#include "draw/roof_values.h"

namespace roof::draw {

// A circle drawn in the plan at a radius: the outline of the roof, or a line on it, with its
// radius dimensioned unless the section has it.
struct PlanCircle {
  Named radius;
  Stroke stroke;
  bool dimensioned = true;
};

// The sector that the angle covers, bounded by the first circle (the eaves) and, where the roof
// has an inner edge, the circle at `inner_edge`; `circumference` is the length of the eaves arc.
void add_sector_plan(View& view, const RoofValues& v, const std::vector<PlanCircle>& circles,
                     std::optional<double> inner_edge, const Named& angle,
                     std::optional<Named> circumference);

// The rectangle of an arch roof: its width across at the eaves, its ridge length, and the lines
// along it at ± `strip` (the crown strip or the cut) where the report has them.
void add_arch_plan(View& view, const RoofValues& v, const Named& half_chord,
                   const Named& ridge_length, std::optional<Named> strip);

}  // namespace roof::draw
