#include "draw/render_svg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "draw/label_layout.h"
#include "draw/path_points.h"
#include "draw/svg_writer.h"
#include "draw/view_mapping.h"

namespace roof::draw {
namespace {

constexpr double kWidth = 1040, kMinHeight = 492;
constexpr Box kSectionPanel{12, 40, 608, 476}, kPlanPanel{620, 40, 1028, 476};
constexpr double kInset = 72;  // room around the roof for its dimensions
constexpr double kTitleSize = 16, kViewTitleSize = 14;
constexpr double kLegendTop = 500, kLegendRow = 20;

// How each kind of line and text looks, as presentation attributes rather than a style sheet: the
// drawing keeps its looks when a page whose policy refuses style elements takes it in.
struct Look {
  const char* cls;
  const char* attributes;
};

constexpr Look kLooks[] = {
    {"roof", "fill=\"none\" stroke=\"#111\" stroke-width=\"2.4\""},
    {"flow", "fill=\"none\" stroke=\"#d0342c\" stroke-width=\"5\" stroke-opacity=\".55\""},
    {"crown", "fill=\"none\" stroke=\"#2a5599\" stroke-width=\"5\" stroke-opacity=\".35\""},
    {"top", "fill=\"none\" stroke=\"#111\" stroke-width=\"1.4\" stroke-dasharray=\"6 3\""},
    {"thin", "fill=\"none\" stroke=\"#777\" stroke-width=\".8\" stroke-dasharray=\"4 3\""},
    {"axis", "fill=\"none\" stroke=\"#777\" stroke-width=\".8\" stroke-dasharray=\"12 3 2 3\""},
    {"seam", "fill=\"none\" stroke=\"#8a6d3b\" stroke-width=\".6\""},
    {"seam-edge", "fill=\"none\" stroke=\"#8a6d3b\" stroke-width=\"1.2\""},
    {"verge", "fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"4\" stroke-opacity=\".5\""},
    {"dim", "fill=\"none\" stroke=\"#2a5599\" stroke-width=\".8\""},
    {"leader", "fill=\"none\" stroke=\"#2a5599\" stroke-width=\".8\""},
    {"radius", "fill=\"none\" stroke=\"#2a5599\" stroke-width=\".8\""},
    {"centre", "fill=\"none\" stroke=\"#2a5599\" stroke-width=\"1.2\""},
    {"panel", "fill=\"none\" stroke=\"#bbb\" stroke-width=\".6\""},
    {"arrow", "fill=\"#2a5599\" stroke=\"none\""},
    {"title", "fill=\"#111\""},
    {"label", "fill=\"#111\""},
};

// ` class="roof" fill="none" ...`: the class names the kind, the attributes draw it.
std::string look(std::string_view cls) {
  for (const Look& l : kLooks)
    if (cls == l.cls) return std::string(" class=\"") + l.cls + "\" " + l.attributes;
  return std::string(" class=\"") + std::string(cls) + "\"";
}

const char* class_of(Stroke s) {
  switch (s) {
    case Stroke::roof:
      return "roof";
    case Stroke::flow:
      return "flow";
    case Stroke::crown:
      return "crown";
    case Stroke::top:
      return "top";
    case Stroke::thin:
      return "thin";
    case Stroke::axis:
      return "axis";
    case Stroke::seam:
      return "seam";
    case Stroke::seam_edge:
      return "seam-edge";
    case Stroke::verge:
      return "verge";
  }
  return "thin";
}

Point unit(Point v) {
  double d = std::hypot(v.x, v.y);
  return d == 0 ? Point{0, 0} : Point{v.x / d, v.y / d};
}

// One view as it is drawn: its mapping, the document it writes into and the page's labels.
struct Pen {
  Box panel;
  Mapping m;
  LabelLayout& layout;
  std::string& svg;
  std::vector<std::string>& legend;

  Point at(Point mm) const { return {m.x(mm.x), m.y(mm.y)}; }

  // A line, with an arrowhead at its start, its end, both or neither.
  void line(const char* cls, Point a, Point b, bool arrow_at_a = false, bool arrow_at_b = false) {
    svg += "<line" + look(cls) + " stroke-linecap=\"round\" x1=\"" + number(a.x) + "\" y1=\"" +
           number(a.y) + "\" x2=\"" + number(b.x) + "\" y2=\"" + number(b.y) + "\"/>\n";
    if (arrow_at_a) arrowhead(a, b);
    if (arrow_at_b) arrowhead(b, a);
    layout.add_line(a, b);
  }

  // An arrowhead with its tip at `tip`, pointing away from `from`. Drawn as a shape of its own,
  // not a marker: the drawing refers to nothing by name, so several can share one page.
  void arrowhead(Point tip, Point from) {
    Point u = unit({tip.x - from.x, tip.y - from.y});
    Point base{tip.x - u.x * 8, tip.y - u.y * 8};
    svg += "<polygon" + look("arrow") + " points=\"" + number(tip.x) + "," + number(tip.y) + " " +
           number(base.x - u.y * 3) + "," + number(base.y + u.x * 3) + " " +
           number(base.x + u.y * 3) + "," + number(base.y - u.x * 3) + "\"/>\n";
  }

  void path(const Path& p) {
    std::string d = "M";
    d += number(m.x(p.start.x)) + " " + number(m.y(p.start.y));
    for (const Step& s : p.steps) {
      if (s.moves) {
        d += " M";
      } else if (s.radius <= 0) {
        d += " L";
      } else {
        // y runs down the page: a counterclockwise turn of the roof is a negative sweep there.
        d += " A" + number(s.radius * m.sx, 4) + " " + number(s.radius * m.sy, 4) + " 0 " +
             (s.large ? "1 " : "0 ") + (s.counterclockwise ? "0 " : "1 ");
      }
      d += number(m.x(s.to.x)) + " " + number(m.y(s.to.y));
    }
    svg += "<path" + look(class_of(p.stroke)) + " stroke-linecap=\"round\" d=\"" + d + "\"/>\n";
    // A label may cross a construction line, an axis or a seam (the seams fill the roof), never
    // the roof.
    if (p.stroke == Stroke::thin || p.stroke == Stroke::axis || p.stroke == Stroke::seam ||
        p.stroke == Stroke::seam_edge)
      return;
    for (Point q : path_points(p, 400)) {
      Point pq = at(q);
      if (contains(panel, pq.x, pq.y)) layout.lines.push_back(pq);
    }
  }

  // Centres of a label's box around `anchor`, nearest first, `preferred` direction first.
  std::vector<Point> around(Point anchor, const std::string& text, Point preferred) {
    Box b = LabelLayout::box_at(0, 0, text);
    double hw = (b.x1 - b.x0) / 2, hh = (b.y1 - b.y0) / 2;
    std::vector<Point> dirs{preferred};
    for (int i = 0; i < 16; ++i) {
      // Diagonals first, then the sides, then the directions between them.
      static constexpr int kOrder[] = {2, 6, 10, 14, 0, 8, 4, 12, 1, 3, 5, 7, 9, 11, 13, 15};
      double a = kOrder[i] * std::numbers::pi / 8;
      dirs.push_back({std::cos(a), -std::sin(a)});
    }
    std::vector<Point> centres;
    for (double dist : {10.0, 24.0, 40.0, 58.0, 80.0, 106.0, 136.0, 170.0, 210.0})
      for (Point d : dirs) {
        Point u = unit(d);
        if (u.x == 0 && u.y == 0) continue;
        // The box's near corner or side at `dist` from the anchor.
        centres.push_back({anchor.x + u.x * dist +
                               (u.x > 0.3    ? hw
                                : u.x < -0.3 ? -hw
                                             : 0),
                           anchor.y + u.y * dist +
                               (u.y > 0.3    ? hh
                                : u.y < -0.3 ? -hh
                                             : 0)});
      }
    return centres;
  }

  // A label near `anchor`, with a leader to it that crosses no other label when it stands off;
  // false when there is no free place for it.
  bool try_note(Point anchor, const std::string& text, Point preferred) {
    for (Point centre : around(anchor, text, preferred)) {
      Label l = label_at(centre.x, centre.y, text, kLabelSize);
      Point near{std::clamp(anchor.x, l.box.x0, l.box.x1),
                 std::clamp(anchor.y, l.box.y0, l.box.y1)};
      bool leader = std::hypot(near.x - anchor.x, near.y - anchor.y) > 8;
      if (!layout.free(l.box) || (leader && !layout.clear_of_labels(anchor, near))) continue;
      layout.place(text, {centre});
      if (leader) line("leader", anchor, near);
      return true;
    }
    return false;
  }

  void note(Point anchor, const std::string& text, Point preferred = {0, 0}) {
    if (!try_note(anchor, text, preferred)) legend.push_back(text);
  }

  // Beside the dimension line a to c (direction u, outward normal n), then beyond either end,
  // then anywhere near its middle.
  std::vector<Point> dimension_label_centres(Point a, Point c, Point u, Point n,
                                             const std::string& text) {
    Box b = LabelLayout::box_at(0, 0, text);
    double w = b.x1 - b.x0, h = b.y1 - b.y0;
    double beside = 4 + std::abs(n.x) * w / 2 + std::abs(n.y) * h / 2;
    double beyond = 6 + std::abs(u.x) * w / 2 + std::abs(u.y) * h / 2;
    std::vector<Point> centres;
    for (double t : {0.5, 0.3, 0.7, 0.15, 0.85})
      centres.push_back(
          {a.x + (c.x - a.x) * t + n.x * beside, a.y + (c.y - a.y) * t + n.y * beside});
    for (double inward : {0.0, 0.5, -0.5})
      for (auto [end, sign] : {std::pair{c, 1.0}, std::pair{a, -1.0}})
        centres.push_back({end.x + sign * u.x * beyond - n.x * inward * w,
                           end.y + sign * u.y * beyond - n.y * inward * h});
    std::vector<Point> near = around({(a.x + c.x) / 2, (a.y + c.y) / 2}, text, n);
    centres.insert(centres.end(), near.begin(), near.end());
    return centres;
  }
  void dimension(const Dimension& dim) {
    Point p = at(dim.from), q = at(dim.to);
    Point u = unit({q.x - p.x, q.y - p.y});
    if (u.x == 0 && u.y == 0) return;
    Point n{u.y * dim.side, -u.x * dim.side};  // left of the line with y up, on the page
    std::optional<double> chosen;
    for (double offset : {24.0, 42.0, 60.0, 78.0}) {
      Point a{p.x + n.x * offset, p.y + n.y * offset}, c{q.x + n.x * offset, q.y + n.y * offset};
      // The line and its extension lines cross no label placed before.
      if (!layout.clear_of_labels(a, c) ||
          !layout.clear_of_labels({p.x + n.x * 4, p.y + n.y * 4}, a) ||
          !layout.clear_of_labels({q.x + n.x * 4, q.y + n.y * 4}, c))
        continue;
      if (layout.place(dim.text, dimension_label_centres(a, c, u, n, dim.text))) {
        chosen = offset;
        break;
      }
    }
    if (!chosen) legend.push_back(dim.text);
    double offset = chosen.value_or(24);
    Point a{p.x + n.x * offset, p.y + n.y * offset}, c{q.x + n.x * offset, q.y + n.y * offset};
    line("dim", {p.x + n.x * 4, p.y + n.y * 4}, {a.x + n.x * 5, a.y + n.y * 5});
    line("dim", {q.x + n.x * 4, q.y + n.y * 4}, {c.x + n.x * 5, c.y + n.y * 5});
    line("dim", a, c, true, true);
  }

  void angle(const AngleMark& mark) {
    constexpr double r = 26;
    Point v = at(mark.vertex);
    double a0 = std::atan2((mark.from.y) * m.sy, (mark.from.x) * m.sx);
    double a1 = std::atan2((mark.to.y) * m.sy, (mark.to.x) * m.sx);
    double sweep = a1 - a0;
    while (sweep <= 0) sweep += 2 * std::numbers::pi;
    Point s{v.x + r * std::cos(a0), v.y - r * std::sin(a0)};
    Point e{v.x + r * std::cos(a1), v.y - r * std::sin(a1)};
    svg += "<path" + look("dim") + " d=\"M" + number(s.x) + " " + number(s.y) + " A" + number(r) +
           " " + number(r) + " 0 " + (sweep > std::numbers::pi ? "1" : "0") + " 0 " + number(e.x) +
           " " + number(e.y) + "\"/>\n";
    double mid = a0 + sweep / 2;
    Point on{v.x + r * std::cos(mid), v.y - r * std::sin(mid)};
    for (int i = 0; i <= 24; ++i) {
      double a = a0 + sweep * i / 24;
      layout.lines.push_back({v.x + r * std::cos(a), v.y - r * std::sin(a)});
    }
    note(on, mark.text, {std::cos(mid), -std::sin(mid)});
  }

  // A radius as drawn: its line on the page, its label, and where its points are among the lines.
  struct DrawnRadius {
    Point c, p;
    std::string text;
    std::size_t from, to;
  };

  // The radius line, drawn before any label so that no label is crossed by it.
  DrawnRadius radius_line(const View::Radius& r) {
    DrawnRadius d{at(r.centre), at(r.on_arc), r.text, 0, 0};
    if (!m.centres_shown) {
      // As far towards the centre as the view reaches.
      Point u = unit({d.c.x - d.p.x, d.c.y - d.p.y});
      double reach = 0;
      while (reach < 4000 &&
             contains(inflated(panel, -6), d.p.x + u.x * (reach + 2), d.p.y + u.y * (reach + 2)))
        reach += 2;
      d.c = {d.p.x + u.x * reach, d.p.y + u.y * reach};
      d.text += "（中心は図外）";
    }
    d.from = layout.lines.size();
    line("radius", d.c, d.p, false, true);
    d.to = layout.lines.size();
    return d;
  }

  // The label near the middle of its radius, or else beyond its end on the arc: it may touch the
  // radius it names, no other line.
  void radius_label(const DrawnRadius& r) {
    auto first = layout.lines.begin();
    std::vector<Point> own(first + r.from, first + r.to);
    layout.lines.erase(first + r.from, first + r.to);
    if (!try_note({(r.c.x + r.p.x) / 2, (r.c.y + r.p.y) / 2}, r.text, {0, 0}))
      note(r.p, r.text, unit({r.p.x - r.c.x, r.p.y - r.c.y}));
    layout.lines.insert(layout.lines.begin() + r.from, own.begin(), own.end());
  }

  void centre(Point mm) {
    Point c = at(mm);
    svg += "<circle" + look("centre") + " cx=\"" + number(c.x) + "\" cy=\"" + number(c.y) +
           "\" r=\"3\"/>\n";
    line("centre", {c.x - 6, c.y}, {c.x + 6, c.y});
    line("centre", {c.x, c.y - 6}, {c.x, c.y + 6});
  }
};

std::string view_caption(const View& view, const Mapping& m) {
  std::string caption = view.title;
  if (m.exaggeration > 1)
    caption += std::string(m.vertical ? "　高さ方向" : "　水平方向") + " ×" +
               number(m.exaggeration, 0) + " 誇張";
  return caption;
}

void text_element(std::string& svg, const Label& l, const char* cls) {
  svg += "<text" + look(cls) + " x=\"" + number(l.x) + "\" y=\"" + number(l.y) + "\" font-size=\"" +
         number(l.font_size) + "\" text-anchor=\"middle\">" + escaped(l.text) + "</text>\n";
}

// A title at the top left of `area`, its box kept free.
Label title_at(const Box& area, const std::string& text, double size, LabelLayout& layout) {
  Box b = text_box(0, 0, text, size, Anchor::start);
  Label l = label_at(area.x0 + 8 + (b.x1 - b.x0) / 2, area.y0 + 4 + size * 0.6, text, size);
  layout.taken.push_back(l.box);
  return l;
}

void draw_view(const View& view, const Box& panel, const char* id, LabelLayout& layout,
               std::string& svg, std::vector<std::string>& legend, std::vector<Label>& titles) {
  Mapping m = fit_view(view, inflated(panel, -kInset));
  layout.bounds = inflated(panel, -3);
  svg += std::string("<g id=\"") + id + "\">\n<desc>x = " + number(m.ox) + " + " +
         number(m.sx, 12) + " X, y = " + number(m.oy) + " - " + number(m.sy, 12) +
         " Y (X, Y in mm)</desc>\n";
  svg += "<rect" + look("panel") + " x=\"" + number(panel.x0) + "\" y=\"" + number(panel.y0) +
         "\" width=\"" + number(panel.x1 - panel.x0) + "\" height=\"" +
         number(panel.y1 - panel.y0) + "\"/>\n";
  titles.push_back(title_at(panel, view_caption(view, m), kViewTitleSize, layout));
  Pen pen{panel, m, layout, svg, legend};
  for (const Path& p : view.paths) pen.path(p);
  if (m.centres_shown)
    for (Point c : view.centres) pen.centre(c);
  std::vector<Pen::DrawnRadius> radii;
  for (const View::Radius& r : view.radii) radii.push_back(pen.radius_line(r));
  for (const Dimension& d : view.dimensions) pen.dimension(d);
  for (const AngleMark& a : view.angles) pen.angle(a);
  for (const Note& n : view.notes) pen.note(pen.at(n.anchor), n.text);
  for (const Pen::DrawnRadius& r : radii) pen.radius_label(r);
  for (const Dimension& d : view.layout_dimensions) pen.dimension(d);
  for (const Note& n : view.layout_notes) pen.note(pen.at(n.anchor), n.text);
  svg += "</g>\n";
}

// The labels that found no free place, in rows under the views.
std::vector<Label> legend_labels(const std::vector<std::string>& legend) {
  std::vector<Label> labels;
  double x = kSectionPanel.x0, y = kLegendTop;
  for (const std::string& text : legend) {
    Box b = text_box(0, 0, text, kLabelSize, Anchor::start);
    double w = b.x1 - b.x0;
    if (x + w > kPlanPanel.x1) x = kSectionPanel.x0, y += kLegendRow;
    labels.push_back(label_at(x + w / 2, y, text, kLabelSize));
    x += w + 24;
  }
  return labels;
}

}  // namespace

std::string render_svg(const Figure& figure) {
  LabelLayout layout;
  std::vector<std::string> legend;
  std::vector<Label> titles;
  std::string views;
  titles.push_back(
      title_at({kSectionPanel.x0 - 8, 8, kWidth, 40}, figure.title, kTitleSize, layout));
  draw_view(figure.section, kSectionPanel, "section", layout, views, legend, titles);
  draw_view(figure.plan, kPlanPanel, "plan", layout, views, legend, titles);
  std::vector<Label> below = legend_labels(legend);
  double height = below.empty() ? kMinHeight : std::max(kMinHeight, below.back().box.y1 + 10);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + number(kWidth) +
         "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(kWidth) + " " +
         number(height) + "\" font-family=\"'Noto Sans CJK JP', 'Noto Sans JP', sans-serif\">\n";
  svg += "<title>" + escaped(figure.title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + number(kWidth) + "\" height=\"" + number(height) +
         "\" fill=\"#fff\" stroke=\"none\"/>\n";
  svg += views;
  for (const Label& l : titles) text_element(svg, l, "title");
  for (const Label& l : layout.labels) text_element(svg, l, "label");
  for (const Label& l : below) text_element(svg, l, "label");
  svg += "</svg>\n";
  return svg;
}

}  // namespace roof::draw
