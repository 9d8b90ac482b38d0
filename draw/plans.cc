/*
 * Builds the plan view from the roof's values. add_sector_plan draws a circular roof about the
 * origin, with the sector starting due east and opening counterclockwise; add_arch_plan draws a
 * rectangle centred on x = 0. Both add the outlines first and then the labelled radii, dimensions,
 * angles or notes, leaving out a label whose value is not printable while its outline stays.
 */
#include "draw/plans.h"

#include <cmath>
#include <numbers>

namespace roof::draw {
namespace {

Point polar(double r, double degrees) {
  double a = degrees * std::numbers::pi / 180;
  return {r * std::cos(a), r * std::sin(a)};
}

// The arc at radius r from 0 to `degrees` (a whole circle from 360 on, in two halves).
Path circle_arc(Stroke stroke, double r, double degrees) {
  // A full turn would end where it starts, and a chord of length zero fixes no centre, hence the
  // two halves.
  if (degrees >= 360)
    return {stroke,
            polar(r, 0),
            {Step{polar(r, 180), r, false, true}, Step{polar(r, 0), r, false, true}}};
  return {stroke, polar(r, 0), {Step{polar(r, degrees), r, degrees > 180, true}}};
}

}  // namespace

void add_sector_plan(View& view, const RoofValues& v, const std::vector<PlanCircle>& circles,
                     std::optional<double> inner_edge, const Named& angle,
                     std::optional<Named> circumference) {
  // The list of circles must not be empty, and its first entry sets the outer radius.
  const double A = v[angle.symbol], outer = v[circles.front().radius.symbol];
  const double inner = inner_edge.value_or(0);
  const bool whole = A >= 360;
  // The axis at the centre, where the radii start.
  const double tick = outer * 0.03;
  view.paths.push_back({Stroke::axis, {-tick, 0}, {Step{{tick, 0}}}});
  view.paths.push_back({Stroke::axis, {0, -tick}, {Step{{0, tick}}}});
  for (const PlanCircle& c : circles)
    view.paths.push_back(circle_arc(c.stroke, v[c.radius.symbol], A));
  bool inner_drawn = false;
  // Equality is exact: the inner edge counts as drawn only when a circle with the roof stroke has
  // the very same radius.
  for (const PlanCircle& c : circles)
    inner_drawn |= c.stroke == Stroke::roof && v[c.radius.symbol] == inner;
  if (inner > 0 && !inner_drawn) view.paths.push_back(circle_arc(Stroke::roof, inner, A));
  if (!whole) {
    view.paths.push_back({Stroke::roof, polar(inner, 0), {Step{polar(outer, 0)}}});
    view.paths.push_back({Stroke::roof, polar(inner, A), {Step{polar(outer, A)}}});
    // Only the directions matter for the mark, so points at distance 1 from the vertex are enough.
    if (v.printable(angle.symbol))
      view.angles.push_back({{0, 0}, {1, 0}, polar(1, A), v.label(angle)});
  } else if (v.printable(angle.symbol)) {
    view.notes.push_back({{0, 0}, v.label(angle)});
  }
  // The radii spread over the sector, the eaves' in its middle when it is alone.
  const double span = whole ? 360 : A;
  std::vector<const PlanCircle*> dimensioned;
  for (const PlanCircle& c : circles)
    if (c.dimensioned && v.printable(c.radius.symbol)) dimensioned.push_back(&c);
  for (std::size_t i = 0; i < dimensioned.size(); ++i) {
    const Named& r = dimensioned[i]->radius;
    // Dividing by one more than the count keeps the radii off the sector's edges: at 90 degrees
    // one radius stands at 45, two stand at 30 and 60.
    double at = span * (i + 1) / (dimensioned.size() + 1);
    view.radii.push_back({{0, 0}, polar(v[r.symbol], at), v.label(r)});
  }
  if (circumference && v.printable(circumference->symbol))
    view.notes.push_back({polar(outer, span * 0.8), v.label(*circumference)});
}

void add_arch_plan(View& view, const RoofValues& v, const Named& half_chord,
                   const Named& ridge_length, std::optional<Named> strip) {
  const double L1 = v[half_chord.symbol], L0 = v[ridge_length.symbol];
  view.paths.push_back(
      {Stroke::roof, {-L1, 0}, {Step{{L1, 0}}, Step{{L1, L0}}, Step{{-L1, L0}}, Step{{-L1, 0}}}});
  view.paths.push_back({Stroke::axis, {0, 0}, {Step{{0, L0}}}});
  if (strip) {
    // A strip wider than the roof is held to the eaves: 3500 with a half-chord of 3000 puts the
    // lines at ±3000.
    const double s = std::min(v[strip->symbol], L1);
    for (double side : {-1.0, 1.0})
      view.paths.push_back({Stroke::top, {side * s, 0}, {Step{{side * s, L0}}}});
  }
  // Side 1 on this upward line is west, and side -1 on the eastward one below is south, so both
  // dimensions stand outside the rectangle.
  if (v.printable(ridge_length.symbol))
    view.dimensions.push_back({{-L1, 0}, {-L1, L0}, 1, v.label(ridge_length)});
  if (v.printable(half_chord.symbol))
    view.dimensions.push_back({{0, 0}, {L1, 0}, -1, v.label(half_chord)});
}

}  // namespace roof::draw
