// The cone roofs CONEFULL and CONECUT as ROOFCALC computes them.
#include <algorithm>
#include <iterator>

#include "calc/micrometres.h"
#include "calc/sector.h"
#include "calc/shape_table.h"
#include "cone/conecut.h"
#include "cone/conecut_report.h"
#include "cone/conefull.h"
#include "cone/conefull_report.h"

namespace roof {
namespace {

using Kind = Column::Kind;

// The cone geometry does not take this width. It is passed on to the W column and the reports, and
// is separate from the arch roofs' own constant of 182.0.
const Real kWorkWidth{180.5f};  // as both main routines set it

// clang-format off
constexpr Column kConeFullColumns[] = {
    {Kind::input, "R", 10, 3, "mm", "cone radius: the eaves circle", "半径"},
    {Kind::input, "H", 10, 3, "mm", "cone height, apex above the eaves; must exceed 0.1 R", "高さ"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5", "働き"},
    {Kind::input, "A", 7, 3, "deg", "circumferential angle that the roof covers (360: all round)", "円周方向角度"},
    {Kind::result, "S", 7, 3, "", "slope, H / R", "勾配"},
    {Kind::result, "D", 7, 4, "deg", "slope angle", "勾配角度"},
    {Kind::result, "L", 10, 3, "mm", "slant length, apex to eaves", "斜長"},
    {Kind::result, "C", 10, 3, "mm", "circumference length of the eaves arc", "円周長さ"},
    {Kind::result, "AREA", 8, 3, "m2", "roof area", "屋根面積"},
};

// W stands between H and A, so A is column 4 but in[3]. The row built in conecut_compute and the
// positions in conecut_takeoff both depend on this order.
constexpr Column kConeCutColumns[] = {
    {Kind::input, "R1", 10, 3, "mm", "base radius: the eaves circle", "底面半径"},
    {Kind::input, "R2", 10, 3, "mm", "top radius; must be below R1", "上面半径"},
    {Kind::input, "H", 10, 3, "mm", "height between the two circles", "高さ"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5", "働き幅"},
    {Kind::input, "A", 7, 3, "deg", "circumferential angle that the roof covers (360: all round)", "円周方向角度"},
    {Kind::result, "S", 7, 3, "", "slope, H / (R1 - R2)", "勾配"},
    {Kind::result, "D", 7, 4, "deg", "slope angle", "勾配角度"},
    {Kind::result, "L", 10, 3, "mm", "slant length, top circle to eaves", "斜長"},
    {Kind::result, "C", 10, 3, "mm", "circumference length of the eaves arc", "円周長さ"},
    {Kind::result, "AREA", 8, 3, "m2", "roof area", "屋根面積"},
};
// clang-format on

InputRefusal conefull_refusal(int index, const Real* in) {
  // The rule joins two inputs and is tested at the later one, H, when in[0] and in[1] are enough
  // to decide it. With R = 5000 the height must be above 500.
  if (index == 1 && !conefull_height_accepted(in[0], in[1]))
    return {"must exceed 0.1 R", "h_too_low"};
  return {};
}

// The inputs arrive as R, H, A.
void conefull_compute(const Real* in, Real* out) {
  ConeFull c = compute_conefull(in[0], in[1], in[2]);
  // The fixed width goes in before the angle to match kConeFullColumns, so in[2] ends up in column
  // 3. The target needs room for nine values.
  const Real values[] = {in[0], in[1], kWorkWidth, in[2], c.S, c.D, c.L, c.C, c.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

void conefull_write_report(Channel& out, const Real* in) {
  const Real &R = in[0], &H = in[1], &A = in[2];
  ConeFull c = compute_conefull(R, H, A);
  // The angle goes last here, after the area, unlike its place in the columns. All arguments have
  // the same type, so the compiler would not catch a wrong order.
  write_conefull_report(out, R, H, kWorkWidth, c.S, c.D, c.L, c.C, c.AREA, A);
}

InputRefusal conecut_refusal(int index, const Real* in) {
  // Tested at R2, the second input, once R1 is known. Equal radii would make the divisor R1 - R2
  // of the slope zero.
  if (index == 1 && !conecut_top_radius_accepted(in[0], in[1]))
    return {"must be below R1", "r2_not_below_r1"};
  return {};
}

void conecut_compute(const Real* in, Real* out) {
  ConeCut c = compute_conecut(in[0], in[1], in[2], in[3]);
  // Ten values in the order of kConeCutColumns, with L, C and AREA at 7, 8 and 9 for the takeoff.
  const Real values[] = {in[0], in[1], in[2], kWorkWidth, in[3], c.S, c.D, c.L, c.C, c.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

// Recomputes from the typed values, as the CONEFULL report does, so it does not depend on an
// earlier conecut_compute.
void conecut_write_report(Channel& out, const Real* in) {
  const Real &R1 = in[0], &R2 = in[1], &H = in[2], &A = in[3];
  ConeCut c = compute_conecut(R1, R2, H, A);
  write_conecut_report(out, R1, R2, H, kWorkWidth, c.S, c.D, c.L, c.C, c.AREA, A);
}

// A cone has a single run, and cone_takeoff uses this same entry to name it.
constexpr const char* kConeRuns[] = {"cone"};

// One run up the slant from the eaves; the tapered panels are cut from full-width ones, so the
// count is taken along the eaves, the widest line.
std::optional<Takeoff> cone_takeoff(long long slant_um, long long eaves_um, long long area,
                                    long long angle, const PanelRule& rule) {
  Takeoff t;
  // The area arrives in thousandths of a square metre, so 12345 stands for 12.345 m2.
  t.runs.push_back(panel_run(kConeRuns[0], eaves_um, slant_um, area / 1000.0, rule));
  // The eaves must stay the first trim, because conecut_takeoff inserts the ridge directly after
  // it.
  t.trims.push_back({Trim::Kind::eaves, eaves_um / 1e6});
  // A sector has two open edges, each as long as the slant: a slant of 5000 mm gives 10 m of
  // verge. The angle is passed in thousandths of a degree, so 360 degrees is 360000.
  if (has_verges(angle)) t.trims.push_back({Trim::Kind::verge, 2 * slant_um / 1e6});
  return t;
}

std::optional<Takeoff> conefull_takeoff(const Real* v, const PanelRule& rule) {
  long long p[4];  // A, L, C, AREA
  // The values come out in column order with the angle first, while cone_takeoff takes the angle
  // last. That is why p[0] closes the call below.
  if (!printed_positive(kConeFullColumns, v, {3, 6, 7, 8}, p)) return std::nullopt;
  return cone_takeoff(p[1], p[2], p[3], p[0], rule);
}

// The top circle is the ridge edge, over the same sector as the eaves.
std::optional<Takeoff> conecut_takeoff(const Real* v, const PanelRule& rule) {
  long long p[5];  // R2, A, L, C, AREA
  // R2 is read as well, since the ridge length depends on it and no column holds that length.
  if (!printed_positive(kConeCutColumns, v, {1, 4, 7, 8, 9}, p)) return std::nullopt;
  std::optional<Takeoff> t = cone_takeoff(p[2], p[3], p[4], p[1], rule);
  // cone_takeoff returns a value on every path and has already added the eaves, so both the
  // dereference and begin() + 1 are valid. The order becomes eaves, ridge, then any verge. Stored
  // values of 1000000 and 180000 are passed on as 1000 mm and 180 degrees, and the arc is turned
  // from millimetres into metres.
  t->trims.insert(t->trims.begin() + 1,
                  {Trim::Kind::ridge, sector_arc_mm(p[0] / 1000.0, p[1] / 1000.0) / 1000});
  return t;
}

}  // namespace

// The refusal, compute and report functions index the typed inputs, while the takeoff indexes the
// columns. Inserting a column therefore shifts the takeoff positions, even for a fixed or result
// column.
const Shape kConeFullShape = {"CONEFULL",       "complete cone roof, or a sector of one",
                              kConeFullColumns, conefull_refusal,
                              conefull_compute, conefull_write_report,
                              kConeFullPrompts, conefull_takeoff,
                              kConeRuns,        "円錐屋根（完全円錐）"};

// Uses the same run names as CONEFULL, because its takeoff is the cone's with a ridge added.
const Shape kConeCutShape = {"CONECUT",       "truncated cone roof, or a sector of one",
                             kConeCutColumns, conecut_refusal,
                             conecut_compute, conecut_write_report,
                             kConeCutPrompts, conecut_takeoff,
                             kConeRuns,       "円錐屋根（円錐台形）"};

}  // namespace roof
