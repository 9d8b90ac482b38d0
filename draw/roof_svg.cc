#include "draw/roof_svg.h"

#include <algorithm>
#include <cfenv>
#include <cstring>

#include "calc/takeoff.h"
#include "draw/panel_layout.h"
#include "draw/plans.h"
#include "draw/render_svg.h"
#include "draw/sections.h"

namespace roof {
namespace {

using draw::Figure;
using draw::Named;
using draw::RoofValues;
using draw::Stroke;

const Named kAngle{"A", "度"};

using draw::SectorRun;

// The layout of the row's takeoff with the default settings, as ROOFCALC --takeoff counts it;
// none where the row describes no roof to cover.
void sector_layout(Figure& f, const RoofValues& v, const std::vector<SectorRun>& runs, double inner,
                   double outer) {
  if (std::optional<Takeoff> t = takeoff_of_row(v.shape, v.columns, {}))
    add_sector_layout(f.plan, v, *t, runs, inner, outer);
}

void arch_layout(Figure& f, const RoofValues& v, double strip) {
  if (std::optional<Takeoff> t = takeoff_of_row(v.shape, v.columns, {}))
    add_arch_layout(f.plan, v, *t, v["L1"], strip);
}

void cap_full(Figure& f, const RoofValues& v) {
  f.title = "ドーム屋根（半球面形） CAPFULL";
  add_crowned_arch(
      f.section, v,
      {0, {"R1", "mm"}, {"H", "mm"}, {"R", "mm"}, {"Lc", "mm"}, {"FLOW", "mm"}, {"m", ""}});
  add_sector_plan(f.plan, v, {{{"R1", "mm"}, Stroke::roof}, {{"Lc", "mm"}, Stroke::top, false}},
                  std::nullopt, kAngle, Named{"C", "mm"});
  const double crown = std::min(v["Lc"], v["R1"]);
  sector_layout(f, v, {{v["R1"], crown, v["R1"]}}, crown, v["R1"]);
}

void cap_zone(Figure& f, const RoofValues& v) {
  f.title = "ドーム屋根（球帯形状） CAPZONE";
  add_cut_arch(f.section, v,
               {{"R1", "mm"}, {"R2", "mm"}, {"H", "mm"}, {"R", "mm"}, {"FLOW", "mm"}});
  add_sector_plan(f.plan, v, {{{"R1", "mm"}, Stroke::roof}, {{"R2", "mm"}, Stroke::top, false}},
                  v["R2"], kAngle, Named{"C", "mm"});
  sector_layout(f, v, {{v["R1"], v["R2"], v["R1"]}}, v["R2"], v["R1"]);
}

void cone_full(Figure& f, const RoofValues& v) {
  f.title = "円錐屋根（完全円錐） CONEFULL";
  add_cone(f.section, v,
           {{"R", "mm"}, {"", ""}, {"H", "mm"}, {"S", ""}, {"D", "deg."}, {"L", "mm"}, false});
  add_sector_plan(f.plan, v, {{{"R", "mm"}, Stroke::roof}}, std::nullopt, kAngle, Named{"C", "mm"});
  sector_layout(f, v, {{v["R"], 0, v["R"]}}, 0, v["R"]);
}

void cone_cut(Figure& f, const RoofValues& v) {
  f.title = "円錐屋根（円錐台形） CONECUT";
  add_cone(f.section, v,
           {{"R1", "mm"}, {"R2", "mm"}, {"H", "mm"}, {"S", ""}, {"D", "deg."}, {"L", "mm"}, true});
  add_sector_plan(f.plan, v, {{{"R1", "mm"}, Stroke::roof}, {{"R2", "mm"}, Stroke::top, false}},
                  v["R2"], kAngle, Named{"C", "mm"});
  sector_layout(f, v, {{v["R1"], v["R2"], v["R1"]}}, v["R2"], v["R1"]);
}

void vlt_full(Figure& f, const RoofValues& v) {
  f.title = "アーチ屋根（完全アーチ） VLTFULL";
  add_crowned_arch(
      f.section, v,
      {0, {"L1", "mm"}, {"H", "mm"}, {"R", "mm"}, {"Lc", "mm"}, {"F", "mm"}, {"m", ""}});
  add_arch_plan(f.plan, v, {"L1", "mm"}, {"L0", "mm"}, Named{"Lc", "mm"});
  arch_layout(f, v, v["Lc"]);
}

void vlt_zone(Figure& f, const RoofValues& v) {
  f.title = "アーチ屋根（球帯アーチ） VLTZONE";
  add_cut_arch(f.section, v, {{"L1", "mm"}, {"L2", "mm"}, {"H", "mm"}, {"R", "mm"}, {"F", "mm"}});
  add_arch_plan(f.plan, v, {"L1", "mm"}, {"L0", "mm"}, Named{"L2", "mm"});
  arch_layout(f, v, v["L2"]);
}

void ring_gable(Figure& f, const RoofValues& v) {
  f.title = "ドーナツ屋根（山形断面） RINGGBL";
  add_gable(f.section, v);
  add_sector_plan(f.plan, v,
                  {{{"Rout", "mm"}, Stroke::roof},
                   {{"Rcnt", "mm"}, Stroke::thin},
                   {{"Rint", "mm"}, Stroke::roof}},
                  v["Rint"], kAngle, std::nullopt);
  // The outer face is counted at its eaves, the inner at the ridge, down to the inner eaves.
  sector_layout(f, v, {{v["Rout"], v["Rcnt"], v["Rout"]}, {v["Rint"], v["Rcnt"], v["Rcnt"]}},
                v["Rint"], v["Rout"]);
}

void ring_arch(Figure& f, const RoofValues& v) {
  f.title = "ドーナツ屋根（アーチ断面） RINGVLT";
  add_crowned_arch(
      f.section, v,
      {v["Rcnt"], {"D", "mm"}, {"H", "mm"}, {"Rarc", "mm"}, {"Lc", "mm"}, {"L", "mm"}, {"m", ""}});
  // The arch springs at the half-chord on either side of the crown circle.
  add_sector_plan(f.plan, v,
                  {{{"Rout", "mm"}, Stroke::roof},
                   {{"Rcnt", "mm"}, Stroke::thin},
                   {{"Rint", "mm"}, Stroke::thin}},
                  std::max(v["Rcnt"] - v["D"], 0.0), kAngle, Named{"C", "mm"});
  // Each half runs from its eaves to the crown strip; the inner half is counted at its top.
  const double inner_eaves = std::max(v["Rcnt"] - v["D"], 0.0);
  const double crown_in = std::max(v["Rcnt"] - v["Lc"], inner_eaves);
  sector_layout(f, v,
                {{v["Rout"], std::min(v["Rcnt"] + v["Lc"], v["Rout"]), v["Rout"]},
                 {inner_eaves, crown_in, crown_in}},
                inner_eaves, v["Rout"]);
}

struct Drawer {
  const char* shape;
  void (*draw)(Figure&, const RoofValues&);
};

// The names must equal Shape::name exactly, and a new shape needs its row here to be drawn.
constexpr Drawer kDrawers[] = {
    {"CAPFULL", cap_full}, {"CAPZONE", cap_zone}, {"CONEFULL", cone_full}, {"CONECUT", cone_cut},
    {"VLTFULL", vlt_full}, {"VLTZONE", vlt_zone}, {"RINGGBL", ring_gable}, {"RINGVLT", ring_arch}};

}  // namespace

std::string roof_svg(const Shape& shape, const Real* columns) {
  // The drawing's own arithmetic leaves the floating-point flags as the computation left them:
  // they are part of the calculations' behaviour. They are cleared and raised again, since not
  // every C library's fesetenv and fesetexceptflag reach the SSE flags as well as the x87's.
  int raised = std::fetestexcept(FE_ALL_EXCEPT);
  Figure figure;
  figure.section.title = "断面";
  figure.plan.title = "平面";
  // One scale both ways keeps the plan's circles round; the section may be stretched, as for a 10
  // mm rise.
  figure.plan.uniform = true;
  RoofValues values{shape, columns};
  // A name without a row leaves just the two view titles set.
  for (const Drawer& d : kDrawers)
    if (std::strcmp(d.shape, shape.name) == 0) d.draw(figure, values);
  std::string svg = draw::render_svg(figure);
  // Raising only adds flags, so those set by drawing and rendering must be cleared first.
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(raised);
  return svg;
}

}  // namespace roof
