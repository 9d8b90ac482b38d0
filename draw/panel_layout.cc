#include "draw/panel_layout.h"

#include <cmath>
#include <numbers>

#include "draw/svg_writer.h"

namespace roof::draw {
namespace {

Point polar(double r, double radians) {
  return {r * std::cos(radians), r * std::sin(radians)};
}

std::string length_text(const TakeoffRun& run) {
  return "板長: " + number(run.length_mm, 0) + " mm";
}

std::string count_text(const RoofValues& v, const TakeoffRun& run) {
  return "働き幅 " + number(v["W"], 3) + " mm × " + std::to_string(run.count) + " 枚";
}

// The count − 1 seams inside a run of `count` panels as one path (a roof of many panels has
// thousands), the k-th from the eaves to the top as `seam(k)` gives them.
template <class SeamAt>
Path seams(long long count, SeamAt seam) {
  auto [start, end] = seam(1);
  Path p{Stroke::seam, start, {Step{end}}};
  for (long long k = 2; k < count; ++k) {
    auto [from, to] = seam(k);
    p.steps.push_back({from, 0, false, false, true});
    p.steps.push_back({to});
  }
  return p;
}

}  // namespace

// A run of `count` panels has count − 1 seams inside it; its two edges are the verges (or, on a
// whole circle, one line where the last panel meets the first). Only the inside seams are drawn
// as seams, so that a reader counts the panels as the seams plus one.
void add_sector_layout(View& view, const RoofValues& v, const Takeoff& takeoff,
                       const std::vector<SectorRun>& runs, double inner, double outer) {
  const double A = std::min(v["A"], 360.0) * std::numbers::pi / 180, W = v["W"];
  const bool whole = v["A"] >= 360;
  for (std::size_t i = 0; i < runs.size() && i < takeoff.runs.size(); ++i) {
    const SectorRun& r = runs[i];
    const TakeoffRun& run = takeoff.runs[i];
    const double step = W / r.widest;  // one work width along the widest line, in radians
    if (run.count > 1)
      view.paths.push_back(seams(run.count, [&](long long k) {
        return std::pair{polar(r.eaves, k * step), polar(r.top, k * step)};
      }));
    if (whole)
      view.paths.push_back({Stroke::seam_edge, polar(r.eaves, 0), {Step{polar(r.top, 0)}}});
    // The first panel's width where it is counted, outside the circle, and its length along the
    // sector's first edge, on the side away from the sector.
    // The longer dimension first: it has the fewer places.
    view.layout_dimensions.push_back({polar(std::min(r.eaves, r.top), 0),
                                      polar(std::max(r.eaves, r.top), 0), -1, length_text(run)});
    view.layout_dimensions.push_back(
        {polar(r.widest, 0), polar(r.widest, std::min(step, A)), -1, count_text(v, run)});
  }
  if (whole) return;
  for (double side : {0.0, A}) {
    view.paths.push_back({Stroke::verge, polar(inner, side), {Step{polar(outer, side)}}});
    view.layout_notes.push_back({polar((inner + outer) / 2, side), "ケラバ"});
  }
}

void add_arch_layout(View& view, const RoofValues& v, const Takeoff& takeoff, double half_chord,
                     double strip) {
  const double L0 = v["L0"], W = v["W"], s = std::min(strip, half_chord);
  for (std::size_t i = 0; i < takeoff.runs.size() && i < 2; ++i) {
    const TakeoffRun& run = takeoff.runs[i];
    const double side = i == 0 ? -1 : 1, eaves = side * half_chord, edge = side * s;
    if (run.count > 1)
      view.paths.push_back(seams(run.count, [&](long long k) {
        return std::pair{Point{eaves, k * W}, Point{edge, k * W}};
      }));
    // The panel's length outside a gable end, then the first panel's width at the eaves, inside
    // the roof on side 1 (whose outside has the ridge length). The length: side 1's below the near
    // one (the ridge length's label stands at the far end), side 2's above the far one (the half
    // chord's dimension is under the near one).
    const double end = i == 0 ? 0 : L0;
    view.layout_dimensions.push_back({{std::min(eaves, edge), end},
                                      {std::max(eaves, edge), end},
                                      i == 0 ? -1 : 1,
                                      length_text(run)});
    view.layout_dimensions.push_back(
        {{eaves, 0}, {eaves, std::min(W, L0)}, -1, count_text(v, run)});
  }
  for (double y : {0.0, L0}) {
    view.paths.push_back({Stroke::verge, {-half_chord, y}, {Step{{half_chord, y}}}});
    view.layout_notes.push_back({{half_chord / 2, y}, "ケラバ"});
  }
}

}  // namespace roof::draw
