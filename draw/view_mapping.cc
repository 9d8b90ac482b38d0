#include "draw/view_mapping.h"

#include <algorithm>
#include <cmath>

#include "draw/path_points.h"

namespace roof::draw {
namespace {

// A view drawn at one scale in both directions while its height is between these shares of its
// width.
constexpr double kFlattest = 0.06, kSteepest = 4.0;
// Centres farther off than this many times the roof's own size are left off the drawing.
constexpr double kCentreReach = 2.5;

struct Extent {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(Point p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

// Every point of the paths, arcs through their turning points closely enough for a frame.
Extent path_extent(const View& view) {
  Extent e;
  for (const Path& path : view.paths)
    for (Point p : path_points(path, 90)) e.add(p);
  return e;
}

// The smallest of 2, 5, 10, 20, 50, ... that is at least `needed`.
double round_factor(double needed) {
  double decade = 1;
  for (;;) {
    for (double f : {2.0, 5.0, 10.0})
      if (f * decade >= needed) return f * decade;
    decade *= 10;
  }
}

}  // namespace

Mapping fit_view(const View& view, const Box& area) {
  Mapping m;
  Extent e = path_extent(view);
  double w = std::max(e.width(), 1e-9), h = std::max(e.height(), 1e-9);
  double kx = 1, ky = 1;
  if (!view.uniform && h / w < kFlattest) {
    ky = round_factor(kFlattest * w / h);
    m.exaggeration = ky;
  } else if (!view.uniform && h / w > kSteepest) {
    kx = round_factor(h / w / kSteepest);
    m.exaggeration = kx;
    m.vertical = false;
  }
  Extent with_centres = e;
  for (Point c : view.centres) with_centres.add(c);
  m.centres_shown =
      with_centres.width() <= kCentreReach * w && with_centres.height() <= kCentreReach * h;
  if (m.centres_shown) e = with_centres;
  w = std::max(e.width(), 1e-9), h = std::max(e.height(), 1e-9);
  double s = std::min((area.x1 - area.x0) / (w * kx), (area.y1 - area.y0) / (h * ky));
  m.sx = s * kx;
  m.sy = s * ky;
  m.ox = (area.x0 + area.x1) / 2 - m.sx * (e.x0 + e.x1) / 2;
  m.oy = (area.y0 + area.y1) / 2 + m.sy * (e.y0 + e.y1) / 2;
  return m;
}

}  // namespace roof::draw
