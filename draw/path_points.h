// The points along a path, for its extent and for keeping labels off it.
#pragma once

#include <vector>

#include "draw/figure.h"

namespace roof::draw {

// The centre of the arc of `step` that starts at `from`.
Point arc_centre(Point from, const Step& step);

// Points along the path, at least `per_step` for each step and its ends included.
std::vector<Point> path_points(const Path& path, int per_step);

}  // namespace roof::draw
