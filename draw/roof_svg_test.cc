// The drawings of every shape on the worked examples, the mended cases and extreme proportions:
// the geometry read back from the SVG agrees with the computed values, and the labels stay apart,
// off the roof and inside the drawing.
#include "draw/roof_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <thread>

#include "calc/row_inputs.h"
#include "calc/shape_table.h"
#include "calc/takeoff.h"
#include "tests/roofcalc_cases.h"
#include "tests/svg_readback.h"

namespace roof::draw {
namespace {

using readback::DrawnPath;
using readback::DrawnView;
using readback::Piece;
using readback::Xy;

struct Case {
  std::string shape;
  std::vector<std::string> typed;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.shape;
  for (const std::string& t : c.typed) *os << " " << t;
}

// The worked examples and mended cases of the suite, and proportions at the ends of what the
// programs accept.
std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const roof_test::RoofCase& c : roof_test::roof_cases()) cases.push_back({c.shape, c.typed});
  const Case extremes[] = {
      {"VLTFULL", {"6000", "10", "12000", "3000", "0.05"}},  // 10 mm rise over 12 m
      {"CAPFULL", {"6000", "10", "0.05", "360"}},
      {"CAPZONE", {"6000", "5990", "10", "1"}},     // flat, a tiny angle
      {"CONECUT", {"6000", "5999", "10000", "1"}},  // very steep, a tiny angle
      {"CONEFULL", {"6000", "601", "0.5"}},
      {"RINGVLT", {"12000", "11999", "1", "0.001", "0.05", "360"}},
      {"RINGGBL", {"12000", "11990", "10", "5", "5", "1"}},
      {"VLTZONE", {"6000", "5000", "1", "20000", "3000"}},
  };
  cases.insert(cases.end(), std::begin(extremes), std::end(extremes));
  return cases;
}

struct Drawn {
  const Shape* shape;
  Real columns[kMaxColumns];
  std::string svg;
  readback::Drawing d;

  double operator[](const char* symbol) const {
    for (std::size_t i = 0; i < shape->columns.size(); ++i)
      if (std::string(shape->columns[i].symbol) == symbol) return columns[i].value;
    throw std::logic_error(symbol);
  }
};

Drawn draw(const Case& c) {
  Drawn d;
  d.shape = find_shape(c.shape);
  std::vector<std::string_view> fields(c.typed.begin(), c.typed.end());
  Real inputs[kMaxInputs];
  RowError error;
  if (!read_inputs(*d.shape, fields.data(), static_cast<int>(fields.size()), inputs, error))
    throw std::runtime_error("refused: " + error.reason);
  clear_faults();  // the computation's fault flags are its own, as in ROOFCALC's rows
  d.shape->compute(inputs, d.columns);
  d.svg = roof_svg(*d.shape, d.columns);
  d.d = readback::read_drawing(d.svg);
  return d;
}

// What the drawing's rounding to a thousandth of a drawing unit allows, in mm, for a value of
// size `magnitude`.
double tolerance(const DrawnView& v, double magnitude) {
  return 0.002 / std::min(v.sx, v.sy) + 1e-5 * std::abs(magnitude);
}

// The centre of an arc read back from its ends and radius lies as much farther off as the arc is
// short (along its chord) or near a half circle (across it, by up to the root of chord times the
// ends' error).
double centre_tolerance(double tol, const Piece& arc) {
  double chord = std::hypot(arc.to.x - arc.from.x, arc.to.y - arc.from.y);
  return tol * std::max(1.0, 2 * arc.rx / chord) + std::sqrt(chord * tol);
}

// The flow length's own rounding: its angles are arcsines of quotients rounded to 32 bits, which
// an arcsine near a right angle magnifies (an edge near the level of the centre).
double flow_rounding(double radius, double from_axis_1, double from_axis_2) {
  double spread = 0;
  for (double q : {from_axis_1 / radius, from_axis_2 / radius})
    spread += 0x1p-24 * q / std::sqrt(std::max(1 - q * q, 0x1p-48));
  return radius * spread;
}

void expect_near_xy(Xy got, Xy want, double tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what << " across";
  EXPECT_NEAR(got.y, want.y, tol) << what << " up";
}

// The first arc of the roof that ends at `to`.
const Piece* first_arc(const DrawnView& v, Xy to, double tol) {
  for (const DrawnPath& p : v.paths)
    for (const Piece& piece : p.pieces)
      if (p.cls == "roof" && piece.arc && std::hypot(piece.to.x - to.x, piece.to.y - to.y) < tol)
        return &piece;
  return nullptr;
}

// The arc of the roof at `radius` from `from` to `to`, its centre marked where it is shown, and
// the flow path along it of the printed flow length.
void expect_arc(const Drawn& d, Xy from, Xy to, double radius, Xy centre, double flow) {
  const DrawnView& v = d.d.section;
  double tol = tolerance(v, radius);
  const Piece* arc = first_arc(v, to, tolerance(v, to.x));
  ASSERT_NE(arc, nullptr) << "no roof arc ends at the eaves";
  expect_near_xy(arc->from, from, tolerance(v, from.x), "the roof arc's start");
  EXPECT_NEAR(arc->rx, radius, tol);
  EXPECT_NEAR(arc->ry, radius, tol);
  expect_near_xy(arc->centre, centre, centre_tolerance(tol, *arc), "the arc's centre");
  for (Xy mark : v.centres)
    expect_near_xy(mark, centre, centre_tolerance(tol, *arc), "the centre mark");
  std::vector<DrawnPath> flows = v.with_class("flow");
  if (flow <= 0) {
    EXPECT_TRUE(flows.empty()) << "a flow path of no length";
    return;
  }
  ASSERT_EQ(flows.size(), 1u);
  ASSERT_EQ(flows[0].pieces.size(), 1u);
  const Piece& f = flows[0].pieces[0];
  expect_near_xy(f.to, to, tolerance(v, to.x), "the flow path's end");
  EXPECT_NEAR(std::hypot(f.from.x - centre.x, f.from.y - centre.y), radius, tol);
  EXPECT_NEAR(
      f.length(), flow,
      tolerance(v, flow) + 5e-4 + flow_rounding(radius, f.from.x - centre.x, f.to.x - centre.x))
      << "the drawn flow length";
}

void expect_crowned_arch(const Drawn& d, double axis, const char* half_chord, const char* rise,
                         const char* radius, const char* crown, const char* flow) {
  double hc = d[half_chord], H = d[rise], R = d[radius];
  expect_arc(d, {axis - hc, 0}, {axis + hc, 0}, R, {axis, H - R}, d[flow]);
  // The top of the arc at the rise, the crown strip's edge at its half-chord.
  const DrawnView& v = d.d.section;
  const Piece* arc = first_arc(v, {axis + hc, 0}, tolerance(v, axis + hc));
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->centre.y + arc->rx, H, centre_tolerance(tolerance(v, R), *arc));
  for (const DrawnPath& f : v.with_class("flow"))
    EXPECT_NEAR(f.pieces[0].from.x, axis + d[crown], tolerance(v, axis + hc));
}

void expect_cut_arch(const Drawn& d, const char* lower, const char* upper) {
  double L1 = d[lower], L2 = d[upper], H = d["H"], R = d["R"];
  const DrawnView& v = d.d.section;
  const Piece* arc = first_arc(v, {L1, 0}, tolerance(v, L1));
  ASSERT_NE(arc, nullptr);
  // Both edges on the circle of the computed radius about a centre on the axis.
  EXPECT_NEAR(arc->centre.x, 0, centre_tolerance(tolerance(v, R), *arc));
  // The centre on the axis as far from both edges: L1² + c² = L2² + (H - c)².
  Xy centre{0, (L2 * L2 + H * H - L1 * L1) / (2 * H)};
  expect_arc(d, {L2, H}, {L1, 0}, R, centre,
             d[d.shape->name == std::string("VLTZONE") ? "F" : "FLOW"]);
}

void expect_cone(const Drawn& d, const char* base, double top) {
  const DrawnView& v = d.d.section;
  double R1 = d[base], H = d["H"];
  std::vector<DrawnPath> flows = v.with_class("flow");
  ASSERT_EQ(flows.size(), 1u);
  const Piece& slant = flows[0].pieces.at(0);
  expect_near_xy(slant.from, {top, H}, tolerance(v, H), "the top edge");
  expect_near_xy(slant.to, {R1, 0}, tolerance(v, R1), "the eaves");
  EXPECT_NEAR(slant.length(), d["L"], tolerance(v, d["L"]) + 5e-4);
}

void expect_gable(const Drawn& d) {
  const DrawnView& v = d.d.section;
  std::vector<DrawnPath> roof = v.with_class("roof");
  ASSERT_EQ(roof.size(), 1u);
  ASSERT_EQ(roof[0].pieces.size(), 2u);
  const Piece &inner = roof[0].pieces[0], &outer = roof[0].pieces[1];
  double tol = tolerance(v, d["Rout"]);
  EXPECT_NEAR(inner.from.x, d["Rint"], tol);
  EXPECT_NEAR(inner.to.x, d["Rcnt"], tol);
  EXPECT_NEAR(outer.to.x, d["Rout"], tol);
  EXPECT_NEAR(inner.to.y - inner.from.y, d["H2"], tol);
  EXPECT_NEAR(outer.from.y - outer.to.y, d["H1"], tol);
}

// The plan's eaves arc at the eaves radius, over the circumferential angle (below a full turn).
void expect_sector(const Drawn& d, const char* eaves) {
  const DrawnView& v = d.d.plan;
  double R = d[eaves], A = d["A"], tol = tolerance(v, R);
  double turned = 0;
  for (const DrawnPath& p : v.with_class("roof"))
    for (const Piece& piece : p.pieces)
      if (piece.arc && std::abs(piece.rx - R) < tol) {
        expect_near_xy(piece.centre, {0, 0}, centre_tolerance(tol, piece), "the plan's centre");
        turned += piece.turn;
      }
  EXPECT_NEAR(turned * 180 / std::numbers::pi, std::min(A, 360.0), 0.05) << "the sector's angle";
}

void expect_geometry(const Drawn& d) {
  const std::string name = d.shape->name;
  if (name == "CAPFULL") expect_crowned_arch(d, 0, "R1", "H", "R", "Lc", "FLOW");
  if (name == "VLTFULL") expect_crowned_arch(d, 0, "L1", "H", "R", "Lc", "F");
  if (name == "RINGVLT") expect_crowned_arch(d, d["Rcnt"], "D", "H", "Rarc", "Lc", "L");
  if (name == "CAPZONE") expect_cut_arch(d, "R1", "R2");
  if (name == "VLTZONE") expect_cut_arch(d, "L1", "L2");
  if (name == "CONEFULL") expect_cone(d, "R", 0);
  if (name == "CONECUT") expect_cone(d, "R1", d["R2"]);
  if (name == "RINGGBL") expect_gable(d);
  if (name == "CAPFULL" || name == "CAPZONE") expect_sector(d, "R1");
  if (name == "CONEFULL") expect_sector(d, "R");
  if (name == "CONECUT") expect_sector(d, "R1");
  if (name == "RINGVLT" || name == "RINGGBL") expect_sector(d, "Rout");
}

class RoofDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(RoofDrawing, GeometryAgreesWithTheComputedValues) {
  expect_geometry(draw(GetParam()));
}

TEST_P(RoofDrawing, LabelsApartOffTheRoofAndInside) {
  Drawn d = draw(GetParam());
  const Box page{0, 0, d.d.width, d.d.height};
  std::vector<Xy> lines;
  for (const DrawnView* v : {&d.d.section, &d.d.plan})
    for (const DrawnPath& p : v->paths)
      if (p.cls == "roof" || p.cls == "flow" || p.cls == "crown" || p.cls == "top" ||
          p.cls == "verge")
        lines.insert(lines.end(), p.page_points.begin(), p.page_points.end());
  for (std::size_t i = 0; i < d.d.texts.size(); ++i) {
    const readback::DrawnText& t = d.d.texts[i];
    EXPECT_TRUE(contains(page, t.box)) << t.text << " outside the drawing";
    EXPECT_EQ(t.text.find('*'), std::string::npos) << t.text << ": an overflow fill drawn";
    for (std::size_t j = i + 1; j < d.d.texts.size(); ++j)
      EXPECT_FALSE(overlap(t.box, d.d.texts[j].box)) << t.text << " overlaps " << d.d.texts[j].text;
    for (Xy p : lines)
      if (contains(t.box, p.x, p.y)) {
        ADD_FAILURE() << t.text << " lies on the roof at " << p.x << ", " << p.y;
        break;
      }
  }
}

// The seams on the plan: as many panels in each run as its takeoff orders (the seams inside a run
// and one), each seam within the roof: on a sector radial and inside its angle, on an arch across
// at a whole number of work widths along the ridge length. A sector under a full turn has its two
// verges, a whole circle one line closing each run; an arch its two gable ends.
TEST_P(RoofDrawing, SeamsAsTheTakeoffCountsThem) {
  Drawn d = draw(GetParam());
  std::optional<Takeoff> takeoff = takeoff_of_row(*d.shape, d.columns, {});
  const DrawnView& v = d.d.plan;
  std::vector<DrawnPath> seams = v.with_class("seam");
  if (!takeoff) {
    // A row that gives no takeoff (a length it needs in overflow fill) has no layout to draw.
    for (const char* cls : {"seam", "seam-edge", "verge"})
      EXPECT_TRUE(v.with_class(cls).empty()) << cls;
    for (const readback::DrawnText& t : d.d.texts)
      EXPECT_EQ(t.text.find(" 枚"), std::string::npos) << t.text;
    return;
  }
  std::vector<long long> drawn, ordered;
  for (const DrawnPath& s : seams) drawn.push_back(static_cast<long long>(s.pieces.size()) + 1);
  for (const TakeoffRun& run : takeoff->runs)
    if (run.count > 1) ordered.push_back(run.count);
  EXPECT_EQ(drawn, ordered) << "panels per run, from the seams";

  const bool arch = d.shape->name[0] == 'V';
  const double W = d["W"], tol = tolerance(v, 1e5);
  for (const DrawnPath& s : seams)
    for (std::size_t k = 0; k < s.pieces.size(); ++k) {
      const Piece& p = s.pieces[k];
      if (arch) {
        EXPECT_NEAR(p.from.y, (k + 1) * W, tol);
        EXPECT_NEAR(p.to.y, p.from.y, tol);
        EXPECT_LT(p.from.y, d["L0"] + tol);
        EXPECT_NEAR(std::abs(p.from.x), d["L1"], tol) << "a seam starts at the eaves";
      } else {
        // Both ends on one ray from the centre: the eaves end off the line through the other by
        // no more than the drawing's rounding.
        Xy outer = std::hypot(p.from.x, p.from.y) > std::hypot(p.to.x, p.to.y) ? p.from : p.to;
        Xy inner = &outer == &p.from ? p.to : p.from;
        EXPECT_NEAR(inner.x * outer.y - inner.y * outer.x, 0, tol * std::hypot(outer.x, outer.y))
            << "a seam not radial";
        double a = std::atan2(outer.y, outer.x);
        double turned = a < 0 ? a + 2 * std::numbers::pi : a;
        EXPECT_GT(turned, 0);
        EXPECT_LT(turned * 180 / std::numbers::pi, std::min(d["A"], 360.0) + 1e-3);
      }
    }
  std::size_t verges = v.with_class("verge").size(), edges = v.with_class("seam-edge").size();
  if (arch || d["A"] < 360) {
    EXPECT_EQ(verges, 2u);
    EXPECT_EQ(edges, 0u);
  } else {
    EXPECT_EQ(verges, 0u);
    EXPECT_EQ(edges, takeoff->runs.size());
  }
  for (const TakeoffRun& run : takeoff->runs) {
    const std::string count = "× " + std::to_string(run.count) + " 枚";
    bool counted = false;
    for (const readback::DrawnText& t : d.d.texts)
      counted |= t.text.size() >= count.size() &&
                 t.text.compare(t.text.size() - count.size(), count.size(), count) == 0;
    EXPECT_TRUE(counted) << run.name << ": no count " << count;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, RoofDrawing, ::testing::ValuesIn(all_cases()));

bool has_text_starting(const Drawn& d, const std::string& start) {
  for (const readback::DrawnText& t : d.d.texts)
    if (t.text.rfind(start, 0) == 0) return true;
  return false;
}

// The worked roofs of the takeoff, counted by hand: the panel count and length as dimensions,
// and the first seam one work width along the widest line from the sector's edge.
TEST(RoofLayout, TheWorkedRoofsAsCountedByHand) {
  struct Worked {
    Case c;
    std::vector<std::string> texts;
    double first_seam;  // radians round the centre, or mm along the ridge length
  };
  const Worked cases[] = {
      {{"CONEFULL", {"3000", "1200", "90"}},
       {"働き幅 180.5 mm × 27 枚", "板長: 3240 mm"},
       180.5 / 3000},
      {{"CONECUT", {"2500", "500", "1000", "90"}},
       {"働き幅 180.5 mm × 22 枚", "板長: 2240 mm"},
       180.5 / 2500},
      {{"CAPFULL", {"5000", "1000", "0.05", "90"}},
       {"働き幅 180.5 mm × 44 枚", "板長: 4490 mm"},
       180.5 / 5000},
      {{"CAPZONE", {"3000", "1000", "500", "90"}},
       {"働き幅 180.5 mm × 27 枚", "板長: 2070 mm"},
       180.5 / 3000},
      {{"VLTFULL", {"5000", "1000", "10000", "3000", "0.05"}},
       {"働き幅 182 mm × 55 枚", "板長: 4490 mm"},
       182},
      {{"VLTZONE", {"5000", "2000", "1000", "10000", "3000"}},
       {"働き幅 182 mm × 55 枚", "板長: 3180 mm"},
       182},
      {{"RINGVLT", {"9000", "6000", "3000", "1500", "0.05", "60"}},
       {"働き幅 180.5 mm × 53 枚", "働き幅 180.5 mm × 34 枚", "板長: 3300 mm"},
       180.5 / 9000},
      {{"RINGGBL", {"9000", "6000", "3000", "1500", "1000", "45"}},
       {"働き幅 180.5 mm × 40 枚", "働き幅 180.5 mm × 27 枚", "板長: 3360 mm"},
       180.5 / 9000},
  };
  for (const Worked& w : cases) {
    Drawn d = draw(w.c);
    for (const std::string& text : w.texts)
      EXPECT_TRUE(has_text_starting(d, text)) << w.c.shape << ": " << text;
    std::vector<DrawnPath> seams = d.d.plan.with_class("seam");
    ASSERT_FALSE(seams.empty()) << w.c.shape;
    const Piece& first = seams[0].pieces.at(0);
    if (w.c.shape[0] == 'V')
      EXPECT_NEAR(first.from.y, w.first_seam, tolerance(d.d.plan, 1e4)) << w.c.shape;
    else
      EXPECT_NEAR(std::atan2(first.from.y, first.from.x), w.first_seam, 1e-5) << w.c.shape;
  }
}

TEST(RoofDrawing, AValueInOverflowFillIsDrawnWithoutItsDimension) {
  // A very flat dome: its sphere radius does not fit its field, the other values do.
  Drawn flat = draw({"CAPFULL", {"5000", "10", "0.05", "90"}});
  EXPECT_FALSE(has_text_starting(flat, "計算半径"));
  EXPECT_TRUE(has_text_starting(flat, "下側半弦長: 5000.000 mm"));
  EXPECT_TRUE(has_text_starting(flat, "高さ: 10.000 mm"));
  EXPECT_FALSE(flat.d.section.centres.empty() && flat.d.section.with_class("roof").empty());
  Drawn high = draw({"RINGGBL", {"9000", "6000", "3000", "15000", "12000", "45"}});
  EXPECT_FALSE(has_text_starting(high, "内断面高さ"));
  EXPECT_TRUE(has_text_starting(high, "外断面高さ: 15000.000 mm"));
}

TEST(RoofDrawing, SaysWhereItIsExaggerated) {
  struct Expected {
    Case c;
    std::string caption;  // of the section
    double ratio;         // of its scale up to its scale across
  };
  const Expected cases[] = {
      {{"VLTFULL", {"6000", "10", "12000", "3000", "0.05"}}, "断面　高さ方向 ×100 誇張", 100},
      {{"CONEFULL", {"1", "1000", "90"}}, "断面　水平方向 ×200 誇張", 1.0 / 200},
      {{"CAPFULL", {"5000", "1000", "0.05", "90"}}, "断面", 1},
  };
  for (const Expected& e : cases) {
    Drawn d = draw(e.c);
    int captions = 0;
    for (const readback::DrawnText& t : d.d.texts) captions += t.text.rfind("断面", 0) == 0;
    EXPECT_EQ(captions, 1) << e.c.shape;
    EXPECT_TRUE(has_text_starting(d, e.caption)) << e.c.shape;
    EXPECT_NEAR(d.d.section.sy / d.d.section.sx, e.ratio, 1e-9 * e.ratio) << e.c.shape;
    EXPECT_DOUBLE_EQ(d.d.plan.sx, d.d.plan.sy) << "an exaggerated plan";
  }
}

// A server draws for many requests at once; the drawing leaves the computation's fault flags as
// they were, since the next computation in the same thread reads them.
TEST(RoofDrawing, PureAndSafeFromSeveralThreads) {
  std::vector<Case> cases = all_cases();
  std::vector<std::string> alone;
  for (const Case& c : cases) alone.push_back(draw(c).svg);
  std::vector<std::thread> threads;
  std::vector<int> differing(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < cases.size(); ++i) differing[t] += draw(cases[i]).svg != alone[i];
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(differing, std::vector<int>(4, 0));

  Drawn d = draw({"CAPFULL", {"5000", "10", "0.05", "90"}});
  std::feclearexcept(FE_ALL_EXCEPT);
  roof_svg(*d.shape, d.columns);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// Every drawing written into the build folder, well-formed by xmllint and as a PNG for a person
// to look at, where rsvg-convert is installed.
TEST(RoofDrawing, WellFormedXmlAndPngs) {
  if (std::system("xmllint --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is not installed here (libxml2-utils)";
  bool png = std::system("rsvg-convert --version >/dev/null 2>&1") == 0;
  std::filesystem::path dir = ROOF_DRAWINGS_DIR;
  std::filesystem::create_directories(dir);
  std::map<std::string, int> count;
  for (const Case& c : all_cases()) {
    std::string name = c.shape + "-" + std::to_string(++count[c.shape]);
    std::filesystem::path svg = dir / (name + ".svg");
    std::string text = draw(c).svg;
    std::ofstream(svg) << text;
    // Self-contained: no script, no link, no reference at all. Nor a style sheet, which a page
    // with a strict policy refuses: the drawing is taken into such a page as it is.
    for (const char* outside :
         {"<script", "href", "<image", "@import", "url(", "<!DOCTYPE", "<style", "style="})
      EXPECT_EQ(text.find(outside), std::string::npos) << name << ": " << outside;
    std::string check = "xmllint --noout '" + svg.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << name;
    if (png) {
      std::string convert =
          "rsvg-convert -o '" + (dir / (name + ".png")).string() + "' '" + svg.string() + "'";
      EXPECT_EQ(std::system(convert.c_str()), 0) << name;
    }
  }
}

}  // namespace
}  // namespace roof::draw
