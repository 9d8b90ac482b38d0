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
    {Kind::input, "Rout", 10, 3, "mm", "outer radius: the outer eaves circle"},
    {Kind::input, "Rcnt", 10, 3, "mm", "centre radius: the crown circle; must be below Rout"},
    {Kind::input, "Rint", 10, 3, "mm", "inner radius, printed only"},
    {Kind::input, "H", 10, 3, "mm", "rise of the arch section"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5"},
    {Kind::input, "m", 9, 3, "", "minimum slope, rise over run"},
    {Kind::input, "A", 8, 3, "deg", "circumferential angle that the roof covers (360: all round)"},
    {Kind::result, "D", 10, 3, "mm", "half-chord of the arch section, Rout - Rcnt"},
    {Kind::result, "Rarc", 10, 3, "mm", "radius of the arch circle"},
    {Kind::result, "Lc", 10, 3, "mm", "crown half-chord: half the strip flatter than m"},
    {Kind::result, "L", 10, 3, "mm", "flow length, eaves to the crown strip"},
    {Kind::result, "C", 10, 3, "mm", "circumference length of the outer eaves arc"},
    {Kind::result, "S1", 8, 3, "m2", "roof area without the crown strip"},
    {Kind::result, "S2", 8, 3, "m2", "roof area with the crown strip"},
};

constexpr Column kRingGblColumns[] = {
    {Kind::input, "Rout", 10, 3, "mm", "outer radius: the outer eaves circle"},
    {Kind::input, "Rcnt", 10, 3, "mm", "centre radius: the ridge circle; must be below Rout"},
    {Kind::input, "Rint", 10, 3, "mm", "inner radius: the inner eaves circle; must be below Rcnt"},
    {Kind::input, "H1", 10, 3, "mm", "height of the outer face, ridge above the outer eaves"},
    {Kind::input, "H2", 8, 3, "mm", "height of the inner face, ridge above the inner eaves"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5"},
    {Kind::input, "A", 7, 3, "deg", "circumferential angle that the roof covers (360: all round)"},
    {Kind::result, "AREA", 10, 3, "m2", "roof area of both faces"},
};
// clang-format on

const char* ringvlt_refusal(int index, const Real* in) {
  return index == 1 && !ringvlt_centre_radius_accepted(in[0], in[1]) ? "must be below Rout"
                                                                     : nullptr;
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

const char* ringgbl_refusal(int index, const Real* in) {
  if (index == 1 && !ringgbl_centre_radius_accepted(in[0], in[1])) return "must be below Rout";
  if (index == 2 && !ringgbl_inner_radius_accepted(in[1], in[2])) return "must be below Rcnt";
  return nullptr;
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
    ringvlt_compute, ringvlt_write_report};

const Shape kRingGblShape = {
    "RINGGBL",       "ring (donut) roof with a gable section, or a sector of one",
    kRingGblColumns, ringgbl_refusal,
    ringgbl_compute, ringgbl_write_report};

}  // namespace roof
