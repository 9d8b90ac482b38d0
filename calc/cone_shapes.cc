// The cone roofs CONEFULL and CONECUT as ROOFCALC computes them.
#include <algorithm>
#include <iterator>

#include "calc/shape_table.h"
#include "cone/conecut.h"
#include "cone/conecut_report.h"
#include "cone/conefull.h"
#include "cone/conefull_report.h"

namespace roof {
namespace {

using Kind = Column::Kind;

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
  if (index == 1 && !conefull_height_accepted(in[0], in[1]))
    return {"must exceed 0.1 R", "h_too_low"};
  return {};
}

void conefull_compute(const Real* in, Real* out) {
  ConeFull c = compute_conefull(in[0], in[1], in[2]);
  const Real values[] = {in[0], in[1], kWorkWidth, in[2], c.S, c.D, c.L, c.C, c.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

void conefull_write_report(Channel& out, const Real* in) {
  const Real &R = in[0], &H = in[1], &A = in[2];
  ConeFull c = compute_conefull(R, H, A);
  write_conefull_report(out, R, H, kWorkWidth, c.S, c.D, c.L, c.C, c.AREA, A);
}

InputRefusal conecut_refusal(int index, const Real* in) {
  if (index == 1 && !conecut_top_radius_accepted(in[0], in[1]))
    return {"must be below R1", "r2_not_below_r1"};
  return {};
}

void conecut_compute(const Real* in, Real* out) {
  ConeCut c = compute_conecut(in[0], in[1], in[2], in[3]);
  const Real values[] = {in[0], in[1], in[2], kWorkWidth, in[3], c.S, c.D, c.L, c.C, c.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

void conecut_write_report(Channel& out, const Real* in) {
  const Real &R1 = in[0], &R2 = in[1], &H = in[2], &A = in[3];
  ConeCut c = compute_conecut(R1, R2, H, A);
  write_conecut_report(out, R1, R2, H, kWorkWidth, c.S, c.D, c.L, c.C, c.AREA, A);
}

}  // namespace

const Shape kConeFullShape = {"CONEFULL",       "complete cone roof, or a sector of one",
                              kConeFullColumns, conefull_refusal,
                              conefull_compute, conefull_write_report,
                              kConeFullPrompts};

const Shape kConeCutShape = {"CONECUT",       "truncated cone roof, or a sector of one",
                             kConeCutColumns, conecut_refusal,
                             conecut_compute, conecut_write_report,
                             kConeCutPrompts};

}  // namespace roof
