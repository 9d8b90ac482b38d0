// The dome roofs CAPFULL and CAPZONE as ROOFCALC computes them.
#include <algorithm>
#include <iterator>

#include "calc/micrometres.h"
#include "calc/sector.h"
#include "calc/shape_table.h"
#include "dome/capfull.h"
#include "dome/capfull_report.h"
#include "dome/capzone.h"
#include "dome/capzone_report.h"

namespace roof {
namespace {

using Kind = Column::Kind;

const Real kWorkWidth{180.5f};  // as both main routines set it

// clang-format off
constexpr Column kCapFullColumns[] = {
    {Kind::input, "R1", 10, 3, "mm", "eaves half-chord: the radius of the eaves circle", "下側半弦長"},
    {Kind::input, "H", 10, 3, "mm", "rise of the dome above the eaves", "高さ"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5", "働き幅"},
    {Kind::input, "m", 10, 3, "", "minimum slope, rise over run", "最小勾配値"},
    {Kind::input, "A", 7, 3, "deg", "circumferential angle that the roof covers (360: all round)", "円周方向角度"},
    {Kind::result, "R", 10, 3, "mm", "sphere radius", "計算半径"},
    {Kind::result, "Lc", 10, 3, "mm", "crown half-chord: the crown is flatter than m", "頂部半弦長"},
    {Kind::result, "FLOW", 10, 3, "mm", "flow length, edge of the crown to the eaves", "流れ長さ"},
    {Kind::result, "C", 10, 3, "mm", "circumference length of the eaves arc", "円周長さ"},
    {Kind::result, "AREA1", 8, 3, "m2", "roof area without the crown", "屋根面積(頂部を除く)"},
    {Kind::result, "AREA2", 8, 3, "m2", "roof area with the crown", "屋根面積(頂部を含む)"},
};

// The row order is a contract: capzone_compute fills its output by it and capzone_takeoff picks
// columns by index, so a row added or moved here changes both. The input rows, with W left out,
// give the order of `in`: R1, R2, H, A.
constexpr Column kCapZoneColumns[] = {
    {Kind::input, "R1", 10, 3, "mm", "lower half-chord: the radius of the eaves circle", "下側半弦長"},
    {Kind::input, "R2", 10, 3, "mm", "upper half-chord: the radius of the upper circle", "上側半弦長"},
    {Kind::input, "H", 10, 3, "mm", "height between the two circles", "高さ"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 180.5", "働き幅"},
    {Kind::input, "A", 7, 3, "deg", "circumferential angle that the roof covers (360: all round)", "円周方向角度"},
    {Kind::result, "R", 10, 3, "mm", "sphere radius", "計算半径"},
    {Kind::result, "FLOW", 10, 3, "mm", "flow length, upper circle to the eaves", "流れ長さ"},
    {Kind::result, "C", 10, 3, "mm", "circumference length of the eaves arc", "円周長さ"},
    {Kind::result, "AREA", 8, 3, "m2", "roof area", "屋根面積"},
};
// clang-format on

InputRefusal no_refusal(int, const Real*) {
  // An empty refusal accepts the value, so neither dome shape turns an input away at this step.
  return {};
}

// `in` holds the inputs alone, `out` one value for each row of kCapFullColumns. The two orders
// part at W: m is in[2] but goes to out[3], and A is in[3] but goes to out[4].
void capfull_compute(const Real* in, Real* out) {
  CapFull c = compute_capfull(in[0], in[1], in[2], in[3]);
  // These must stay in step with kCapFullColumns, entry for entry; all are Real, so the compiler
  // catches no swap. `out` needs room for 11 values.
  const Real values[] = {in[0], in[1],  kWorkWidth, in[2],   in[3],  c.R,
                         c.Lc,  c.FLOW, c.C,        c.AREA1, c.AREA2};
  std::copy(std::begin(values), std::end(values), out);
}

// Computes again from the inputs rather than taking the columns of capfull_compute, so it can be
// called without that one having run.
void capfull_write_report(Channel& out, const Real* in) {
  const Real &R1 = in[0], &H = in[1], &m = in[2], &A = in[3];
  CapFull c = compute_capfull(R1, H, m, A);
  // The report takes its values in an order of its own: Lc comes before R, and m and A stand last.
  write_capfull_report(out, R1, c.Lc, c.R, H, kWorkWidth, c.FLOW, c.C, c.AREA1, c.AREA2, m, A);
}

void capzone_compute(const Real* in, Real* out) {
  CapZone z = compute_capzone(in[0], in[1], in[2], in[3]);
  // Nine values in the order of kCapZoneColumns, with W put in between H and A.
  const Real values[] = {in[0], in[1], in[2], kWorkWidth, in[3], z.R, z.FLOW, z.C, z.AREA};
  std::copy(std::begin(values), std::end(values), out);
}

void capzone_write_report(Channel& out, const Real* in) {
  const Real &R1 = in[0], &R2 = in[1], &H = in[2], &A = in[3];
  CapZone z = compute_capzone(R1, R2, H, A);
  // Here too the order is not that of the columns: R stands before H, and A comes last.
  write_capzone_report(out, R1, R2, z.R, H, kWorkWidth, z.FLOW, z.C, z.AREA, A);
}

constexpr const char* kDomeRuns[] = {"dome"};

// One run down the meridian from the upper edge to the eaves, counted along the eaves, the widest
// line; the upper edge (the crown's or the upper circle's) is the ridge edge.
Takeoff dome_takeoff(long long flow_um, long long eaves_um, double area_m2, long long upper_um,
                     long long angle, const PanelRule& rule) {
  Takeoff t;
  t.runs.push_back(panel_run(kDomeRuns[0], eaves_um, flow_um, area_m2, rule));
  t.trims.push_back({Trim::Kind::eaves, eaves_um / 1e6});
  // Micrometres become mm and thousandths of a degree become degrees before the call, and the arc
  // in mm becomes metres after it. An upper radius of 1000000 at an angle of 90000 gives 1570.8
  // mm, so 1.571 m.
  t.trims.push_back({Trim::Kind::ridge, sector_arc_mm(upper_um / 1000.0, angle / 1000.0) / 1000});
  // The cut sides of a sector are two edges, each one flow length long: a flow of 5000000 gives 10
  // m.
  if (has_verges(angle)) t.trims.push_back({Trim::Kind::verge, 2 * flow_um / 1e6});
  return t;
}

// The crown, flatter than the minimum slope, is one piece of its own: the panels stop at its edge,
// the circle of the half-chord Lc.
std::optional<Takeoff> capfull_takeoff(const Real* v, const PanelRule& rule) {
  long long p[5];  // A, Lc, FLOW, C, AREA1
  // The indices count the rows of kCapFullColumns from 0, and p receives the values in the order
  // listed, so the list, the size of p and the uses below change together. A crown whose Lc prints
  // as 0.000 leaves the dome without a takeoff.
  if (!printed_positive(kCapFullColumns, v, {4, 6, 7, 8, 9}, p)) return std::nullopt;
  // AREA1 is used, not AREA2, since the crown takes no panels. Its thousandths go back to m2:
  // 123456 is 123.456.
  return dome_takeoff(p[2], p[3], p[4] / 1000.0, p[1], p[0], rule);
}

std::optional<Takeoff> capzone_takeoff(const Real* v, const PanelRule& rule) {
  long long p[5];  // R2, A, FLOW, C, AREA
  // The upper radius comes before the angle in this table, so p[0] and p[1] hold the reverse of
  // what they hold in capfull_takeoff. An R2 that prints as 0.000 gives no takeoff.
  if (!printed_positive(kCapZoneColumns, v, {1, 4, 6, 7, 8}, p)) return std::nullopt;
  return dome_takeoff(p[2], p[3], p[4] / 1000.0, p[0], p[1], rule);
}

}  // namespace

// The column table and the functions beside it agree only by position, so they are changed as a
// set. kDomeRuns is also where dome_takeoff gets the name of its run.
const Shape kCapFullShape = {"CAPFULL",       "dome roof as a spherical cap, or a sector of one",
                             kCapFullColumns, no_refusal,
                             capfull_compute, capfull_write_report,
                             kCapFullPrompts, capfull_takeoff,
                             kDomeRuns,       "ドーム屋根（半球面形）"};

const Shape kCapZoneShape = {"CAPZONE",       "dome roof as a spherical zone, or a sector of one",
                             kCapZoneColumns, no_refusal,
                             capzone_compute, capzone_write_report,
                             kCapZonePrompts, capzone_takeoff,
                             kDomeRuns,       "ドーム屋根（球帯形状）"};

}  // namespace roof
