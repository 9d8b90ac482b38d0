// Where a view's millimetres go on the drawing: one scale across and one up, the second a marked
// exaggeration of the first when the roof is too flat (or too steep) to be read at one scale.
#pragma once

#include "draw/figure.h"
#include "draw/text_box.h"

namespace roof::draw {

struct Mapping {
  double sx = 1, sy = 1;  // drawing units per mm, across and up
  double ox = 0, oy = 0;  // where the origin of the mm lies on the drawing
  double exaggeration = 1;
  bool vertical = true;  // the exaggerated direction: up (true) or across
  bool centres_shown = true;

  double x(double mm) const { return ox + sx * mm; }
  double y(double mm) const { return oy - sy * mm; }
};

// The mapping that fits the view's paths (and its centres of curvature, where they are near
// enough not to shrink the roof) into `area`.
Mapping fit_view(const View& view, const Box& area);

}  // namespace roof::draw
