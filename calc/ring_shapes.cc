// The ring roofs RINGVLT and RINGGBL as ROOFCALC computes them.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "calc/micrometres.h"
#include "calc/sector.h"
#include "calc/shape_table.h"
#include "ring/ringgbl.h"
#include "ring/ringgbl_report.h"
#include "ring/ringvlt.h"
#include "ring/ringvlt_report.h"

namespace roof {
namespace {

using Kind = Column::Kind;

// Reaches the output values and the reports, not the compute calls. The column texts repeat the
// number 180.5 and must change with it.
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

// Must keep the order of `values` in ringgbl_compute. Leaving out W gives the order of `in`, so A
// is column 7 but in[5].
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
  // Skips in[2]: the inner radius has no part in the computation and is just passed through to the
  // output.
  RingVlt r = compute_ringvlt(in[0], in[1], in[3], in[4], in[5]);
  // The 14 values match kRingVltColumns one for one. W sits between H and m, so in[4] lands in
  // out[5] and in[5] in out[6].
  const Real values[] = {in[0], in[1],  in[2], in[3], kWorkWidth, in[4], in[5],
                         r.D,   r.Rarc, r.Lc,  r.L,   r.C,        r.S1,  r.S2};
  std::copy(std::begin(values), std::end(values), out);
}

void ringvlt_write_report(Channel& out, const Real* in) {
  const Real &Rout = in[0], &Rcnt = in[1], &Rint = in[2], &H = in[3], &m = in[4], &A = in[5];
  RingVlt r = compute_ringvlt(Rout, Rcnt, H, m, A);
  // Not the column order: Lc comes before Rarc here, while the columns have Rarc first, and m and
  // A go last.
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
  // F comes from the angle in[5] alone. It is no column, so it feeds the area but doesn't appear
  // in `out`.
  Real F = ringgbl_share(in[5]);
  RingGblArea a = compute_ringgbl_area(in[0], in[1], in[2], in[3], in[4], F);
  // Eight values for eight columns; AREA is the one result, in out[7].
  const Real values[] = {in[0], in[1], in[2], in[3], in[4], kWorkWidth, in[5], a.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

void ringgbl_write_report(Channel& out, const Real* in) {
  const Real &Rout = in[0], &Rcnt = in[1], &Rint = in[2], &H1 = in[3], &H2 = in[4], &A = in[5];
  Real F = ringgbl_share(A);
  // Takes the inputs and F but no area, unlike the RINGVLT report, which is handed its results. A
  // change to the area in ringgbl_compute therefore doesn't reach this report.
  write_ringgbl_report(out, Rout, Rcnt, Rint, H1, H2, kWorkWidth, A, F);
}

constexpr const char* kRingVltRuns[] = {"outer half", "inner half"};
constexpr const char* kRingGblRuns[] = {"outer face", "inner face"};

// The arch section in two halves about the crown circle: the outer half is widest at the outer
// eaves (the printed C), the inner half at the crown strip's inner edge, the circle Rcnt - Lc. The
// crown strip is one ridge run along the crown circle.
std::optional<Takeoff> ringvlt_takeoff(const Real* v, const PanelRule& rule) {
  long long p[8];  // Rcnt, m, A, D, Rarc, Lc, L, C
  if (!printed_positive(kRingVltColumns, v, {1, 5, 6, 7, 8, 9, 10, 11}, p)) return std::nullopt;
  const double Rcnt = p[0] / 1000.0, m = p[1] / 1000.0, A = p[2] / 1000.0, D = p[3] / 1000.0;
  const double Rarc = p[4] / 1000.0, Lc = p[5] / 1000.0, L = p[6] / 1000.0;
  if (Rcnt <= D || D > Rarc) return std::nullopt;  // a section across the axis, or no arch
  // Pappus for each half: the arc of length L swept at the crown circle, plus or minus the arc's
  // rise h times Rarc, since a point at the angle phi from the crown lies Rarc sin(phi) off it.
  const double h = Rarc * (std::cos(std::atan(m)) - std::sqrt(1 - (D / Rarc) * (D / Rarc)));
  const double share_2pi = sector_arc_mm(1, A) * 1e-6;  // 2 pi A / 360, and mm2 to m2
  Takeoff t;
  t.runs.push_back(panel_run(kRingVltRuns[0], p[7], p[6], share_2pi * (Rcnt * L + Rarc * h), rule));
  t.runs.push_back(panel_run(kRingVltRuns[1], tenth_mm_micrometres(sector_arc_mm(Rcnt - Lc, A)),
                             p[6], share_2pi * (Rcnt * L - Rarc * h), rule));
  t.trims.push_back({Trim::Kind::eaves, (p[7] / 1000.0 + sector_arc_mm(Rcnt - D, A)) / 1000});
  t.trims.push_back({Trim::Kind::ridge, sector_arc_mm(Rcnt, A) / 1000});
  if (has_verges(p[2])) t.trims.push_back({Trim::Kind::verge, 4 * p[6] / 1e6});
  return t;
}

// Each face a frustum: the outer one widest at the outer eaves, the inner one at the ridge. Their
// slants and widest lines are not printed: computed from the printed inputs, shown to 0.1 mm.
std::optional<Takeoff> ringgbl_takeoff(const Real* v, const PanelRule& rule) {
  long long p[6];  // Rout, Rcnt, Rint, H1, H2, A
  if (!printed_positive(kRingGblColumns, v, {0, 1, 2, 3, 4, 6}, p)) return std::nullopt;
  const double Rout = p[0] / 1000.0, Rcnt = p[1] / 1000.0, Rint = p[2] / 1000.0;
  const double H1 = p[3] / 1000.0, H2 = p[4] / 1000.0, A = p[5] / 1000.0;
  const double outer_slant = std::hypot(Rout - Rcnt, H1), inner_slant = std::hypot(Rcnt - Rint, H2);
  const double half_share_2pi = sector_arc_mm(1, A) / 2 * 1e-6;  // pi A / 360, and mm2 to m2
  const long long outer_um = tenth_mm_micrometres(outer_slant);
  const long long inner_um = tenth_mm_micrometres(inner_slant);
  Takeoff t;
  t.runs.push_back(panel_run(kRingGblRuns[0], tenth_mm_micrometres(sector_arc_mm(Rout, A)),
                             outer_um, half_share_2pi * (Rout + Rcnt) * outer_slant, rule));
  t.runs.push_back(panel_run(kRingGblRuns[1], tenth_mm_micrometres(sector_arc_mm(Rcnt, A)),
                             inner_um, half_share_2pi * (Rcnt + Rint) * inner_slant, rule));
  t.trims.push_back({Trim::Kind::eaves, (sector_arc_mm(Rout, A) + sector_arc_mm(Rint, A)) / 1000});
  t.trims.push_back({Trim::Kind::ridge, sector_arc_mm(Rcnt, A) / 1000});
  if (has_verges(p[5])) t.trims.push_back({Trim::Kind::verge, 2 * (outer_um + inner_um) / 1e6});
  return t;
}

}  // namespace

const Shape kRingVltShape = {
    "RINGVLT",       "ring (donut) roof with an arched section, or a sector of one",
    kRingVltColumns, ringvlt_refusal,
    ringvlt_compute, ringvlt_write_report,
    kRingVltPrompts, ringvlt_takeoff,
    kRingVltRuns,    "ドーナツ屋根（アーチ断面）"};

const Shape kRingGblShape = {
    "RINGGBL",       "ring (donut) roof with a gable section, or a sector of one",
    kRingGblColumns, ringgbl_refusal,
    ringgbl_compute, ringgbl_write_report,
    kRingGblPrompts, ringgbl_takeoff,
    kRingGblRuns,    "ドーナツ屋根（山形断面）"};

}  // namespace roof
