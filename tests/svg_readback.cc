/*
 * Parses an SVG drawing by plain text search, without an XML parser, so it depends on the exact
 * layout of the tags it looks for. read_drawing takes the page size, then the two views by group
 * id, then the texts of the whole page. Within a view the stated mapping has to be read first,
 * because read_path uses its offsets and scales to turn page coordinates into mm. Arcs arrive with
 * endpoints and radii only; circle_centre and signed_turn recover the centre and the angle.
 * Missing tags or attributes throw.
 */
#include "tests/svg_readback.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace roof::draw::readback {
namespace {

// The leading space in the search keeps a short name from matching the end of a longer one: `d`
// does not match in `id="`. The 3 added to the name's length skips that space, the equals sign and
// the opening quote.
std::string attribute(const std::string& element, const std::string& name) {
  std::size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) throw std::runtime_error("no " + name + " in " + element);
  at += name.size() + 3;
  return element.substr(at, element.find('"', at) - at);
}

// Every element `<tag ...>` of `text`, as its text up to its closing angle bracket.
std::vector<std::string> elements(const std::string& text, const std::string& tag) {
  std::vector<std::string> found;
  for (std::size_t at = text.find("<" + tag + " "); at != std::string::npos;
       at = text.find("<" + tag + " ", at + 1))
    found.push_back(text.substr(at, text.find('>', at) - at + 1));
  return found;
}

// The text of `svg` after `before` and up to `until`.
std::string between(const std::string& svg, std::size_t from, const std::string& before,
                    const std::string& until) {
  std::size_t start = svg.find(before, from);
  if (start == std::string::npos) throw std::runtime_error("no " + before);
  start += before.size();
  return svg.substr(start, svg.find(until, start) - start);
}

// std::stod stops at the first character that cannot belong to the number, so 210mm reads as 210.
double number_attribute(const std::string& element, const std::string& name) {
  return std::stod(attribute(element, name));
}

// The circle's centre of an arc from a to b of radius r (SVG's endpoint form with rx = ry).
Xy circle_centre(Xy a, Xy b, double r, bool large, bool counterclockwise) {
  double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
  if (d == 0) return a;  // an arc too short for the drawing's rounding
  // Distance from the chord's midpoint to the centre, by Pythagoras. The max keeps the root real
  // when rounding leaves the chord slightly longer than the diameter.
  double h = std::sqrt(std::max(r * r - d * d / 4, 0.0));
  // Side 1 puts the centre to the left of the way from a to b. For a small counterclockwise arc
  // from (1, 0) to (0, 1) with r = 1, side is 1, h / d is 0.5 and the centre comes out at (0, 0).
  double side = (large == counterclockwise) ? -1 : 1;
  return {(a.x + b.x) / 2 - side * h * dy / d, (a.y + b.y) / 2 + side * h * dx / d};
}

// The difference of two atan2 angles can be off by a full turn, so it is brought above 0 for
// counterclockwise and below 0 for clockwise: from 170 to -170 degrees counterclockwise, -340
// becomes 20. Equal ends return 0 first, or they would count as a full circle.
double signed_turn(Xy c, Xy a, Xy b, bool counterclockwise) {
  if (a.x == b.x && a.y == b.y) return 0;
  double t = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
  if (counterclockwise)
    while (t <= 0) t += 2 * std::numbers::pi;
  else
    while (t >= 0) t -= 2 * std::numbers::pi;
  return t;
}

DrawnPath read_path(const std::string& element, const DrawnView& v) {
  DrawnPath p;
  p.cls = attribute(element, "class");
  std::istringstream d(attribute(element, "d"));
  auto mm = [&](double x, double y) { return Xy{(x - v.ox) / v.sx, (v.oy - y) / v.sy}; };
  char op;
  double x, y;
  Xy page{0, 0};
  // Each command must bring its own letter and absolute coordinates. Letters other than M and A
  // are read as a straight piece to x, y.
  while (d >> op) {
    if (op == 'M') {
      d >> x >> y;
      page = {x, y};
      p.page_points.push_back(page);
      continue;
    }
    Piece piece;
    piece.from = mm(page.x, page.y);
    double rx = 0, ry = 0, rotation;
    int large = 0, sweep = 0;
    if (op == 'A') d >> rx >> ry >> rotation >> large >> sweep;
    d >> x >> y;
    piece.to = mm(x, y);
    if (op == 'A') {
      piece.arc = true;
      // Each radius is divided by its own axis scale: with scales 0.05 and 0.25, page radii 150
      // and 750 both give 3000 mm. Only rx enters the centre and the sampled points.
      piece.rx = rx / v.sx;
      piece.ry = ry / v.sy;
      piece.large = large;
      piece.counterclockwise = !sweep;  // y runs down the page
      piece.centre =
          circle_centre(piece.from, piece.to, piece.rx, piece.large, piece.counterclockwise);
      piece.turn = signed_turn(piece.centre, piece.from, piece.to, piece.counterclockwise);
      double a0 = std::atan2(piece.from.y - piece.centre.y, piece.from.x - piece.centre.x);
      // Sampling starts at 1 because the piece's start is already in page_points, from the M or
      // the piece before.
      for (int i = 1; i <= 400; ++i) {
        double a = a0 + piece.turn * i / 400;
        p.page_points.push_back({v.ox + v.sx * (piece.centre.x + piece.rx * std::cos(a)),
                                 v.oy - v.sy * (piece.centre.y + piece.rx * std::sin(a))});
      }
    } else {
      for (int i = 1; i <= 200; ++i)
        p.page_points.push_back({page.x + (x - page.x) * i / 200, page.y + (y - page.y) * i / 200});
    }
    page = {x, y};
    p.pieces.push_back(piece);
  }
  return p;
}

DrawnView read_view(const std::string& svg, const std::string& id) {
  std::size_t start = svg.find("<g id=\"" + id + "\">");
  // The view ends at the first closing tag, so its group must hold no nested group.
  std::size_t end = svg.find("</g>", start);
  if (start == std::string::npos || end == std::string::npos)
    throw std::runtime_error("no view " + id);
  std::string g = svg.substr(start, end - start);
  std::istringstream mapping(between(g, 0, "<desc>", "</desc>"));
  DrawnView v;
  // "x = 300 + 0.05 X, y = 400 - 0.25 Y (X, Y in mm)"
  std::string x, y, is, plus, across, minus;
  // With the mapping above, page point (450, 100) reads back as X = 150 / 0.05 = 3000 and Y = 300
  // / 0.25 = 1200.
  mapping >> x >> is >> v.ox >> plus >> v.sx >> across >> y >> is >> v.oy >> minus >> v.sy;
  if (!mapping || x != "x" || y != "y" || plus != "+" || minus != "-")
    throw std::runtime_error("no mapping in view " + id);
  for (const std::string& path : elements(g, "path")) v.paths.push_back(read_path(path, v));
  for (const std::string& c : elements(g, "circle"))
    v.centres.push_back(
        {(number_attribute(c, "cx") - v.ox) / v.sx, (v.oy - number_attribute(c, "cy")) / v.sy});
  return v;
}

// The ampersand comes last, so that an escaped `&amp;lt;` ends as `&lt;` and not as an angle
// bracket.
std::string unescaped(std::string s) {
  for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (std::size_t at; (at = s.find(from)) != std::string::npos;)
      s.replace(at, std::strlen(from), to);
  return s;
}

}  // namespace

// The turn is in radians: a quarter circle of radius 3000 gives 4712.389.
double Piece::length() const {
  return arc ? std::abs(turn) * rx : std::hypot(to.x - from.x, to.y - from.y);
}

// Compares the whole class attribute, so a path with two class names matches only the same full
// string. The paths returned are copies.
std::vector<DrawnPath> DrawnView::with_class(const std::string& cls) const {
  std::vector<DrawnPath> found;
  for (const DrawnPath& p : paths)
    if (p.cls == cls) found.push_back(p);
  return found;
}

Drawing read_drawing(const std::string& svg) {
  Drawing d;
  std::vector<std::string> root = elements(svg, "svg");
  if (root.empty()) throw std::runtime_error("no svg element");
  d.width = number_attribute(root[0], "width");
  d.height = number_attribute(root[0], "height");
  d.section = read_view(svg, "section");
  d.plan = read_view(svg, "plan");
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    std::string element = svg.substr(at, svg.find('>', at) - at);
    if (attribute(element, "text-anchor") != "middle") throw std::runtime_error("text not centred");
    std::string content = unescaped(between(svg, at, ">", "</text>"));
    // The box is built from the page coordinates as they stand, not mapped to mm, which matches
    // the paths' page_points.
    d.texts.push_back({content, attribute(element, "class"),
                       text_box(number_attribute(element, "x"), number_attribute(element, "y"),
                                content, number_attribute(element, "font-size"), Anchor::middle)});
  }
  return d;
}

}  // namespace roof::draw::readback
