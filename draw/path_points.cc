/*
 * Samples a path into points, carrying each step's end forward as the next step's start;
 * path_points takes the circle's centre from arc_centre to space points along an arc.
 */
#include "draw/path_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roof::draw {

Point arc_centre(Point from, const Step& step) {
  double dx = step.to.x - from.x, dy = step.to.y - from.y;
  double d = std::hypot(dx, dy);
  // With no chord there is no direction, and the divisions by d below would fail.
  if (d == 0) return from;
  // Half the chord, the radius and h form a right triangle: radius 5 and chord 6 give h = 4. The
  // clamp keeps the root real when the chord exceeds the diameter, even by rounding.
  double h = std::sqrt(std::max(step.radius * step.radius - d * d / 4, 0.0));
  // A small counterclockwise arc turns about a centre on the left of its chord.
  double side = step.counterclockwise != step.large ? 1 : -1;
  return {(from.x + step.to.x) / 2 - dy / d * h * side,
          (from.y + step.to.y) / 2 + dx / d * h * side};
}

std::vector<Point> path_points(const Path& path, int per_step) {
  std::vector<Point> points{path.start};
  Point from = path.start;
  for (const Step& step : path.steps) {
    if (step.moves) {
      points.push_back(step.to);
    } else if (step.radius <= 0) {
      // Starts at 1 because the previous step already added this point.
      for (int i = 1; i <= per_step; ++i) {
        double t = double(i) / per_step;
        points.push_back({from.x + (step.to.x - from.x) * t, from.y + (step.to.y - from.y) * t});
      }
    } else {
      Point c = arc_centre(from, step);
      double a0 = std::atan2(from.y - c.y, from.x - c.x);
      double a1 = std::atan2(step.to.y - c.y, step.to.x - c.x);
      double sweep = step.counterclockwise ? a1 - a0 : a0 - a1;
      while (sweep < 0) sweep += 2 * std::numbers::pi;
      if (step.large && sweep < std::numbers::pi) sweep += 2 * std::numbers::pi;
      double turn = step.counterclockwise ? sweep : -sweep;
      for (int i = 1; i < per_step; ++i) {
        double a = a0 + turn * i / per_step;
        points.push_back({c.x + step.radius * std::cos(a), c.y + step.radius * std::sin(a)});
      }
      // The exact end, free of the rounding in cos and sin.
      points.push_back(step.to);
    }
    from = step.to;
  }
  return points;
}

}  // namespace roof::draw
