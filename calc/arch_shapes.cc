// The arch roofs VLTFULL and VLTZONE as ROOFCALC computes them.
#include <algorithm>
#include <iterator>

#include "arch/vltfull.h"
#include "arch/vltfull_report.h"
#include "arch/vltzone.h"
#include "arch/vltzone_report.h"
#include "calc/micrometres.h"
#include "calc/shape_table.h"

namespace roof {
namespace {

using Kind = Column::Kind;

// Neither compute_vltfull nor compute_vltzone takes this width. Here it only fills the W column
// and the W argument of the reports, so a change to it moves no length or area.
const Real kWorkWidth{182.0f};  // as both main routines set it

// clang-format off
constexpr Column kVltFullColumns[] = {
    {Kind::input, "L1", 10, 3, "mm", "half-chord: half the width of the arch at the eaves", "下側半弦長"},
    {Kind::input, "H", 10, 3, "mm", "rise of the arch above the eaves", "高さ"},
    {Kind::input, "L0", 10, 3, "mm", "ridge length", "桁行長"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 182.0", "働き幅"},
    {Kind::input, "L", 10, 3, "mm", "panel length, printed only", "板長"},
    {Kind::input, "m", 8, 5, "", "minimum slope, rise over run", "最小勾配値"},
    {Kind::result, "R", 10, 3, "mm", "radius of the arch circle", "計算半径"},
    {Kind::result, "Lc", 10, 3, "mm", "crown half-chord: half the strip flatter than m", "頂部半弦長"},
    {Kind::result, "F", 10, 3, "mm", "flow length of one side, crown strip to eave", "流れ長さ"},
    {Kind::result, "C", 10, 3, "mm", "circumference length, 2 pi L1", "円周長さ"},
    {Kind::result, "S1", 8, 3, "m2", "roof area without the crown strip, both sides", "屋根面積(頂部を除く)"},
    {Kind::result, "S2", 8, 3, "m2", "roof area with the crown strip, both sides", "屋根面積(頂部を含む)"},
};

// The takeoff picks values by position in this table, and vltzone_compute fills its row in the
// same order. The typed inputs are counted without the fixed W: L is column 5 here but in[4] in
// the functions below.
constexpr Column kVltZoneColumns[] = {
    {Kind::input, "L1", 10, 3, "mm", "lower half-chord: half the width at the eaves", "下側半弦長"},
    {Kind::input, "L2", 10, 3, "mm", "upper half-chord: half the width of the cut", "上側半弦長"},
    {Kind::input, "H", 10, 3, "mm", "height from the eaves to the cut", "高さ"},
    {Kind::input, "L0", 10, 3, "mm", "ridge length", "桁行長"},
    {Kind::fixed, "W", 10, 3, "mm", "work width, 182.0", "働き幅"},
    {Kind::input, "L", 10, 3, "mm", "panel length, printed only", "板長"},
    {Kind::result, "R", 10, 3, "mm", "radius of the arch circle", "計算半径"},
    {Kind::result, "F", 10, 3, "mm", "flow length of one side, cut to eave", "流れ長さ"},
    {Kind::result, "S1", 8, 3, "m2", "roof area without the crown strip, both sides", "屋根面積(頂部を除く)"},
    {Kind::result, "S2", 8, 3, "m2", "roof area with the crown strip up to the top, both sides", "屋根面積(頂部を含む)"},
};
// clang-format on

InputRefusal no_refusal(int, const Real*) {
  // Both arches accept every combination of inputs here. A rise above the half-chord, or a cut
  // wider than the eaves, is a valid arch whose edges lie below the centre, and the geometry
  // functions handle it.
  return {};
}

// The five inputs arrive as L1, H, L0, L, m.
void vltfull_compute(const Real* in, Real* out) {
  // in[3], the panel length, is passed over because no result depends on it.
  VltFull c = compute_vltfull(in[0], in[1], in[2], in[4]);
  // One value for each entry of kVltFullColumns, in that order. vltfull_takeoff relies on it to
  // find F at 8 and S1 at 10.
  const Real values[] = {in[0], in[1], in[2], kWorkWidth, in[3], in[4],
                         c.R,   c.Lc,  c.F,   c.C,        c.S1,  c.S2};
  // Nothing checks the size of the target: out must have room for all twelve values.
  std::copy(std::begin(values), std::end(values), out);
}

// Computes again from the inputs instead of taking a finished row, so the report needs nothing but
// the typed values.
void vltfull_write_report(Channel& out, const Real* in) {
  const Real &L1 = in[0], &H = in[1], &L0 = in[2], &L = in[3], &m = in[4];
  VltFull c = compute_vltfull(L1, H, L0, m);
  // The report wants Lc before R and groups the inputs differently from the columns. Every
  // argument is a Real, so a swapped pair would still compile.
  write_vltfull_report(out, L1, c.Lc, c.R, H, L0, kWorkWidth, L, m, c.F, c.C, c.S1, c.S2);
}

void vltzone_compute(const Real* in, Real* out) {
  VltZone c = compute_vltzone(in[0], in[1], in[2], in[3]);
  // The intermediate Rsq, q and angles are left out because they have no column. F lands at 7 and
  // S1 at 8, where vltzone_takeoff reads them.
  const Real values[] = {in[0], in[1], in[2], in[3], kWorkWidth, in[4], c.R, c.F, c.S1, c.S2};
  std::copy(std::begin(values), std::end(values), out);
}

void vltzone_write_report(Channel& out, const Real* in) {
  const Real &L1 = in[0], &L2 = in[1], &H = in[2], &L0 = in[3], &L = in[4];
  VltZone c = compute_vltzone(L1, L2, H, L0);
  write_vltzone_report(out, L1, L2, c.R, H, L0, kWorkWidth, L, c.F, c.S1, c.S2);
}

// Shared by both shapes and by arch_takeoff, which takes entries 0 and 1 as the names of its two
// runs.
constexpr const char* kArchRuns[] = {"side 1", "side 2"};

// Two sides, each a run along the ridge length L0 with panels of one side's flow length. The crown
// strip (or the cut) is covered by one ridge run along L0; each gable end has a verge down both
// sides.
Takeoff arch_takeoff(long long ridge_um, long long flow_um, long long both_sides_area,
                     const PanelRule& rule) {
  // The area comes in thousandths of a square metre for both sides together. 89.657 m2 arrives as
  // 89657 and gives 44.8285 m2 a side.
  double side_m2 = both_sides_area / 2000.0;
  Takeoff t;
  t.runs.push_back(panel_run(kArchRuns[0], ridge_um, flow_um, side_m2, rule));
  t.runs.push_back(panel_run(kArchRuns[1], ridge_um, flow_um, side_m2, rule));
  // Micrometres become metres. With L0 = 10000 mm and F = 4482.825 mm this gives 20 m of eaves, 10
  // m of ridge and 17.9313 m of verge.
  t.trims = {{Trim::Kind::eaves, 2 * ridge_um / 1e6},
             {Trim::Kind::ridge, ridge_um / 1e6},
             {Trim::Kind::verge, 4 * flow_um / 1e6}};
  return t;
}

std::optional<Takeoff> vltfull_takeoff(const Real* v, const PanelRule& rule) {
  long long p[3];  // L0, F, S1
  // The numbers are column positions, not input positions. A minimum slope steeper than the eaves
  // makes F and S1 both 0, as with L1 = 5000, H = 1000, m = 1, which leaves no panels to count.
  if (!printed_positive(kVltFullColumns, v, {2, 8, 10}, p)) return std::nullopt;
  return arch_takeoff(p[0], p[1], p[2], rule);
}

std::optional<Takeoff> vltzone_takeoff(const Real* v, const PanelRule& rule) {
  long long p[3];  // L0, F, S1
  // The positions differ from those of VLTFULL because L2 comes before L0 and there are no m, Lc
  // and C columns.
  if (!printed_positive(kVltZoneColumns, v, {3, 7, 8}, p)) return std::nullopt;
  return arch_takeoff(p[0], p[1], p[2], rule);
}

}  // namespace

// The prompts follow the input columns L1, H, L0, L, m, which is also the order of in[]. A new
// input has to enter all of these at the same place.
const Shape kVltFullShape = {
    "VLTFULL",       "complete barrel-arch roof", kVltFullColumns, no_refusal,
    vltfull_compute, vltfull_write_report,        kVltFullPrompts, vltfull_takeoff,
    kArchRuns,       "アーチ屋根（完全アーチ）"};

// Here the typed order is L1, L2, H, L0, L, the same in prompts, input columns and in[].
const Shape kVltZoneShape = {"VLTZONE",       "barrel-arch roof with its crown cut off",
                             kVltZoneColumns, no_refusal,
                             vltzone_compute, vltzone_write_report,
                             kVltZonePrompts, vltzone_takeoff,
                             kArchRuns,       "アーチ屋根（球帯アーチ）"};

}  // namespace roof
