// The ring roofs RINGVLT and RINGGBL as ROOFCALC computes them.
#include <algorithm>
#include <iterator>

#include "calc/shape_table.h"
#include "ring/ringgbl.h"
#include "ring/ringgbl_report.h"
#include "ring/ringvlt.h"
#include "ring/ringvlt_report.h"

namespace roof {
namespace {

using Kind = Column::Kind;

const Real kWorkWidth{180.5f};  // as both main routines set it

// clang-format off
constexpr Column kRingVltColumns[] = {
    {Kind::input, "Rout", 10, 3, "mm", "outer radius: the outer eaves circle", "ｱｰﾁ外側半径"},
    {Kind::input, "Rcnt", 10, 3, "mm", "centre radius: the crown circle; must be below Rout", "ｱｰﾁ中心半径"},
    {Kind::input, "Rint", 10, 3, "mm", "inner radius, printed only", "ｱｰﾁ内側半径"},
    {Kind::input, "H", 10, 3, "mm", "rise of the arch section", "高さ"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5", "働き幅"},
    {Kind::input, "m", 9, 3, "", "minimum slope, rise over run", "最小勾配値"},
    {Kind::input, "A", 8, 3, "deg", "circumferential angle that the roof covers (360: all round)", "円周方向角度"},
    {Kind::result, "D", 10, 3, "mm", "half-chord of the arch section, Rout - Rcnt", "ｱ-ﾁ半弦長"},
    {Kind::result, "Rarc", 10, 3, "mm", "radius of the arch circle", "計算半径"},
    {Kind::result, "Lc", 10, 3, "mm", "crown half-chord: half the strip flatter than m", "頂部半弦長"},
    {Kind::result, "L", 10, 3, "mm", "flow length, eaves to the crown strip", "流れ長さ"},
    {Kind::result, "C", 10, 3, "mm", "circumference length of the outer eaves arc", "円周長さ"},
    {Kind::result, "S1", 8, 3, "m2", "roof area without the crown strip", "屋根面積(頂部を除く)"},
    {Kind::result, "S2", 8, 3, "m2", "roof area with the crown strip", "屋根面積(頂部を含む)"},
};

constexpr Column kRingGblColumns[] = {
    {Kind::input, "Rout", 10, 3, "mm", "outer radius: the outer eaves circle", "外側半径"},
    {Kind::input, "Rcnt", 10, 3, "mm", "centre radius: the ridge circle; must be below Rout", "中心半径"},
    {Kind::input, "Rint", 10, 3, "mm", "inner radius: the inner eaves circle; must be below Rcnt", "内側半径"},
    {Kind::input, "H1", 10, 3, "mm", "height of the outer face, ridge above the outer eaves", "外断面高さ"},
    {Kind::input, "H2", 8, 3, "mm", "height of the inner face, ridge above the inner eaves", "内断面高さ"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5", "働き幅"},
    {Kind::input, "A", 7, 3, "deg", "circumferential angle that the roof covers (360: all round)", "円周方向角度"},
    {Kind::result, "AREA", 10, 3, "m2", "roof area of both faces", "屋根面積"},
};
// clang-format on

constexpr InputRefusal kCentreNotInside = {"must be below Rout", "rcnt_not_below_rout"};
constexpr InputRefusal kInnerNotInside = {"must be below Rcnt", "rint_not_below_rcnt"};

InputRefusal ringvlt_refusal(int index, const Real* in) {
  if (index == 1 && !ringvlt_centre_radius_accepted(in[0], in[1])) return kCentreNotInside;
  return {};
}

void ringvlt_compute(const Real* in, Real* out) {
  RingVlt r = compute_ringvlt(in[0], in[1], in[3], in[4], in[5]);
  const Real values[] = {in[0], in[1],  in[2], in[3], kWorkWidth, in[4], in[5],
                         r.D,   r.Rarc, r.Lc,  r.L,   r.C,        r.S1,  r.S2};
  std::copy(std::begin(values), std::end(values), out);
}

void ringvlt_write_report(Channel& out, const Real* in) {
  const Real &Rout = in[0], &Rcnt = in[1], &Rint = in[2], &H = in[3], &m = in[4], &A = in[5];
  RingVlt r = compute_ringvlt(Rout, Rcnt, H, m, A);
  write_ringvlt_report(out, Rout, Rcnt, Rint, r.D, r.Lc, r.Rarc, H, kWorkWidth, r.L, r.C, r.S1,
                       r.S2, m, A);
}

InputRefusal ringgbl_refusal(int index, const Real* in) {
  if (index == 1 && !ringgbl_centre_radius_accepted(in[0], in[1])) return kCentreNotInside;
  if (index == 2 && !ringgbl_inner_radius_accepted(in[1], in[2])) return kInnerNotInside;
  return {};
}

// The share of the circle first, as the main routine has it, then the area.
void ringgbl_compute(const Real* in, Real* out) {
  Real F = ringgbl_share(in[5]);
  RingGblArea a = compute_ringgbl_area(in[0], in[1], in[2], in[3], in[4], F);
  const Real values[] = {in[0], in[1], in[2], in[3], in[4], kWorkWidth, in[5], a.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

void ringgbl_write_report(Channel& out, const Real* in) {
  const Real &Rout = in[0], &Rcnt = in[1], &Rint = in[2], &H1 = in[3], &H2 = in[4], &A = in[5];
  Real F = ringgbl_share(A);
  write_ringgbl_report(out, Rout, Rcnt, Rint, H1, H2, kWorkWidth, A, F);
}

}  // namespace

const Shape kRingVltShape = {
    "RINGVLT",       "ring (donut) roof with an arched section, or a sector of one",
    kRingVltColumns, ringvlt_refusal,
    ringvlt_compute, ringvlt_write_report,
    kRingVltPrompts};

const Shape kRingGblShape = {
    "RINGGBL",       "ring (donut) roof with a gable section, or a sector of one",
    kRingGblColumns, ringgbl_refusal,
    ringgbl_compute, ringgbl_write_report,
    kRingGblPrompts};

}  // namespace roof
