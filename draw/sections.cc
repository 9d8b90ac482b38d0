#include "draw/sections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/path_points.h"

namespace roof::draw {
namespace {

Path line_path(Stroke stroke, Point a, Point b) {
  return {stroke, a, {Step{b}}};
}

// The point halfway along a path, for the label of its length.
Point middle_of(const Path& path) {
  std::vector<Point> points = path_points(path, 64);
  return points[points.size() / 2];
}

// A dimension, unless the report prints its value as overflow fill.
void add_dimension(View& view, const RoofValues& v, const Named& value, Point from, Point to,
                   int side) {
  if (v.printable(value.symbol)) view.dimensions.push_back({from, to, side, v.label(value)});
}

void add_note(View& view, const RoofValues& v, const Named& value, Point anchor) {
  if (v.printable(value.symbol)) view.notes.push_back({anchor, v.label(value)});
}

void add_radius(View& view, const RoofValues& v, const Named& value, Point centre, Point on_arc) {
  view.centres.push_back(centre);
  if (v.printable(value.symbol)) view.radii.push_back({centre, on_arc, v.label(value)});
}

// The angle from the top at `centre` of the point p.
double from_top(Point centre, Point p) {
  return std::atan2(p.x - centre.x, p.y - centre.y);
}

// The arc of the circle about `centre` from a to b, the way that passes neither the top nor the
// bottom of the circle when both lie on the same half of it, left or right.
Step arc_between(Point centre, double radius, Point a, Point b) {
  double turn = from_top(centre, b) - from_top(centre, a);
  return {b, radius, std::abs(turn) > std::numbers::pi, turn < 0};
}

}  // namespace

void add_crowned_arch(View& view, const RoofValues& v, const CrownedArch& arch) {
  const double ax = arch.axis, hc = v[arch.half_chord.symbol], rise = v[arch.rise.symbol];
  const double R = v[arch.radius.symbol], Lc = v[arch.crown_half_chord.symbol];
  const double flow = v[arch.flow.symbol];
  const Point centre{ax, rise - R}, left{ax - hc, 0}, right{ax + hc, 0};
  // Beyond a half circle the springing points lie below the centre and the arc is the major one.
  const bool beyond_half = rise > hc;
  view.paths.push_back({Stroke::roof, left, {Step{right, R, beyond_half, false}}});
  view.paths.push_back(line_path(Stroke::thin, left, right));
  view.paths.push_back(line_path(Stroke::axis, {ax, 0}, {ax, rise}));
  const double crown_edge_y = centre.y + std::sqrt(std::max(R * R - Lc * Lc, 0.0));
  const Point crown_edge{ax + std::min(Lc, R), crown_edge_y};
  if (flow > 0) {
    Path flow_path{Stroke::flow, crown_edge, {arc_between(centre, R, crown_edge, right)}};
    view.paths.push_back(flow_path);
    add_note(view, v, arch.flow, middle_of(flow_path));
  } else {
    add_note(view, v, arch.flow, right);  // the crown strip reaches the springing
  }
  // The crown strip, the whole arch when the minimum slope is steeper than its springing.
  const Point crown_left{ax - std::min(Lc, R), crown_edge_y};
  if (Lc > 0)
    view.paths.push_back(
        {Stroke::crown, crown_left, {arc_between(centre, R, crown_left, crown_edge)}});
  for (double side : {-1.0, 1.0})
    if (crown_edge_y > 0)
      view.paths.push_back(
          line_path(Stroke::thin, {ax + side * Lc, crown_edge_y}, {ax + side * Lc, 0}));
  add_note(view, v, arch.minimum_slope, crown_edge);
  add_dimension(view, v, arch.half_chord, {ax, 0}, right, -1);
  const double outside = beyond_half ? ax - R : ax - hc;
  add_dimension(view, v, arch.rise, {outside, 0}, {outside, rise}, 1);
  add_dimension(view, v, arch.crown_half_chord, {ax, rise}, {ax + Lc, rise}, 1);
  add_radius(view, v, arch.radius, centre, left);
}

void add_cut_arch(View& view, const RoofValues& v, const CutArch& arch) {
  const double L1 = v[arch.lower.symbol], L2 = v[arch.upper.symbol], H = v[arch.height.symbol];
  const double R = v[arch.radius.symbol];
  // The centre on the axis at the radius from the eaves, on the side where the cut is as far.
  const double rise = std::sqrt(std::max(R * R - L1 * L1, 0.0));
  auto miss = [&](double yc) { return std::abs(L2 * L2 + (H - yc) * (H - yc) - R * R); };
  const Point centre{0, miss(rise) < miss(-rise) ? rise : -rise};
  const Point eave{L1, 0}, cut{L2, H};
  Step right_side = arc_between(centre, R, cut, eave);
  view.paths.push_back({Stroke::roof, {-L2, H}, {arc_between(centre, R, {-L2, H}, {-L1, 0})}});
  view.paths.push_back({Stroke::roof, cut, {right_side}});
  view.paths.push_back(line_path(Stroke::top, {-L2, H}, cut));
  view.paths.push_back(line_path(Stroke::thin, {-L1, 0}, eave));
  view.paths.push_back(line_path(Stroke::axis, {0, 0}, {0, H}));
  Path flow_path{Stroke::flow, cut, {right_side}};
  view.paths.push_back(flow_path);
  add_note(view, v, arch.flow, middle_of(flow_path));
  add_dimension(view, v, arch.lower, {0, 0}, eave, -1);
  add_dimension(view, v, arch.upper, {0, H}, cut, 1);
  const bool passes_equator = centre.y > 0 && centre.y < H;
  const double outside = -(passes_equator ? R : std::max(L1, L2));
  add_dimension(view, v, arch.height, {outside, 0}, {outside, H}, 1);
  add_radius(view, v, arch.radius, centre, {-L1, 0});
}

void add_cone(View& view, const RoofValues& v, const ConeSection& cone) {
  const double R1 = v[cone.base.symbol], H = v[cone.height.symbol];
  const double R2 = cone.has_top ? v[cone.top.symbol] : 0;
  const Point eave{R1, 0}, top{R2, H};
  view.paths.push_back({Stroke::roof, {-R1, 0}, {Step{{-R2, H}}}});
  view.paths.push_back(line_path(Stroke::roof, top, eave));
  if (cone.has_top) view.paths.push_back(line_path(Stroke::top, {-R2, H}, top));
  view.paths.push_back(line_path(Stroke::thin, {-R1, 0}, eave));
  view.paths.push_back(line_path(Stroke::axis, {0, 0}, {0, H}));
  view.paths.push_back(line_path(Stroke::flow, top, eave));
  add_note(view, v, cone.slant, {(R1 + R2) / 2, H / 2});
  add_note(view, v, cone.slope, {-(R1 + R2) / 2, H / 2});
  if (v.printable(cone.slope_angle.symbol))
    view.angles.push_back({eave, {R2 - R1, H}, {-1, 0}, v.label(cone.slope_angle)});
  add_dimension(view, v, cone.base, {0, 0}, eave, -1);
  if (cone.has_top) add_dimension(view, v, cone.top, {0, H}, top, 1);
  add_dimension(view, v, cone.height, {-R1, 0}, {-R1, H}, 1);
}

void add_gable(View& view, const RoofValues& v) {
  const double Rout = v["Rout"], Rcnt = v["Rcnt"], Rint = v["Rint"];
  const double H1 = v["H1"], H2 = v["H2"], ridge = std::max(H1, H2);
  const Point inner{Rint, ridge - H2}, top{Rcnt, ridge}, outer{Rout, ridge - H1};
  view.paths.push_back({Stroke::roof, inner, {Step{top}, Step{outer}}});
  view.paths.push_back(line_path(Stroke::axis, {Rcnt, std::min(inner.y, outer.y)}, top));
  add_dimension(view, v, {"H1", "mm"}, outer, {Rout, ridge}, -1);
  add_dimension(view, v, {"H2", "mm"}, inner, {Rint, ridge}, 1);
}

}  // namespace roof::draw
