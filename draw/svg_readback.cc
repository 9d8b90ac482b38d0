/*
 * Turns a drawing's SVG text back into geometry in millimetres, with regular expressions instead
 * of an XML parser. The page size is read first, then the section and plan views, then the texts.
 * Within a view the mapping in its desc element has to be read before the paths and circles,
 * because their page coordinates are converted by inverting it. A missing svg element, view,
 * mapping or required attribute throws std::runtime_error.
 */
#include "draw/svg_readback.h"

#include <cmath>
#include <cstring>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace roof::draw::readback {
namespace {

std::string attribute(const std::string& element, const std::string& name) {
  std::smatch m;
  // The whitespace before the name keeps a search for "x" from matching the end of "cx", or "d"
  // the end of "id"; an attribute therefore needs a blank in front of it.
  if (!std::regex_search(element, m, std::regex("\\s" + name + "=\"([^\"]*)\"")))
    throw std::runtime_error("no " + name + " in " + element);
  return m[1];
}

double number_attribute(const std::string& element, const std::string& name) {
  return std::stod(attribute(element, name));
}

// The circle's centre of an arc from a to b of radius r (SVG's endpoint form with rx = ry).
Xy circle_centre(Xy a, Xy b, double r, bool large, bool counterclockwise) {
  double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
  if (d == 0) return a;  // an arc too short for the drawing's rounding
  // Rounding can leave r slightly below half the chord; the clamp then puts the centre at the
  // chord's middle instead of taking the root of a negative number.
  double h = std::sqrt(std::max(r * r - d * d / 4, 0.0));
  // Picks the side of the chord. From (0, 0) to (2, 0) with r * r = 2, the small counterclockwise
  // arc has h = 1 and side = 1, so the centre is (1, 1), to the left of the direction of travel.
  double side = (large == counterclockwise) ? -1 : 1;
  return {(a.x + b.x) / 2 - side * h * dy / d, (a.y + b.y) / 2 + side * h * dx / d};
}

double signed_turn(Xy c, Xy a, Xy b, bool counterclockwise) {
  // Without this case the loops below would make a full turn out of coinciding ends.
  if (a.x == b.x && a.y == b.y) return 0;
  double t = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
  // The difference of two atan2 angles may have the wrong sign for the direction: from 170 to -170
  // degrees it is -340, which counterclockwise becomes 20.
  if (counterclockwise)
    while (t <= 0) t += 2 * M_PI;
  else
    while (t >= 0) t -= 2 * M_PI;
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
  while (d >> op) {
    // A move only sets the pen and records its point. Any letter other than M and A is taken as a
    // straight line to an absolute end point.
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
      // An exaggerated view draws a circle as an ellipse. Dividing each radius by its own scale
      // undoes that, and the centre and turn are then worked out in millimetres, from rx alone.
      piece.rx = rx / v.sx;
      piece.ry = ry / v.sy;
      piece.large = large;
      piece.counterclockwise = !sweep;  // y runs down the page
      piece.centre =
          circle_centre(piece.from, piece.to, piece.rx, piece.large, piece.counterclockwise);
      piece.turn = signed_turn(piece.centre, piece.from, piece.to, piece.counterclockwise);
      double a0 = std::atan2(piece.from.y - piece.centre.y, piece.from.x - piece.centre.x);
      // Sampled in equal angles on the millimetre circle and mapped back to the page. Counting
      // starts at 1 because the arc's start is already in the list.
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
  // The view ends at the first closing tag after its start, so it must hold no nested group.
  std::size_t end = svg.find("</g>", start);
  if (start == std::string::npos || end == std::string::npos)
    throw std::runtime_error("no view " + id);
  std::string g = svg.substr(start, end - start);
  std::smatch m;
  const std::regex mapping(
      "<desc>x = ([-0-9.e]+) \\+ ([-0-9.e]+) X, y = ([-0-9.e]+) - ([-0-9.e]+) Y");
  if (!std::regex_search(g, m, mapping)) throw std::runtime_error("no mapping in view " + id);
  DrawnView v;
  // The captures follow the order of the desc text: origin before scale, x before y.
  v.ox = std::stod(m[1]), v.sx = std::stod(m[2]), v.oy = std::stod(m[3]), v.sy = std::stod(m[4]);
  const std::regex path("<path [^>]*>"), circle("<circle [^>]*>");
  for (auto i = std::sregex_iterator(g.begin(), g.end(), path); i != std::sregex_iterator(); ++i)
    v.paths.push_back(read_path(i->str(), v));
  for (auto i = std::sregex_iterator(g.begin(), g.end(), circle); i != std::sregex_iterator(); ++i)
    v.centres.push_back({(number_attribute(i->str(), "cx") - v.ox) / v.sx,
                         (v.oy - number_attribute(i->str(), "cy")) / v.sy});
  return v;
}

std::string unescaped(std::string s) {
  // The ampersand comes last, so that &amp;lt; is read as the text &lt; and not as <.
  for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (std::size_t at; (at = s.find(from)) != std::string::npos;)
      s.replace(at, std::strlen(from), to);
  return s;
}

}  // namespace

// The turn is in radians, so a quarter turn at a radius of 1000 mm measures about 1570.8 mm.
double Piece::length() const {
  return arc ? std::abs(turn) * rx : std::hypot(to.x - from.x, to.y - from.y);
}

std::vector<DrawnPath> DrawnView::with_class(const std::string& cls) const {
  std::vector<DrawnPath> found;
  for (const DrawnPath& p : paths)
    if (p.cls == cls) found.push_back(p);
  return found;
}

Drawing read_drawing(const std::string& svg) {
  Drawing d;
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex("<svg [^>]*>")))
    throw std::runtime_error("no svg element");
  d.width = number_attribute(m.str(), "width");
  d.height = number_attribute(m.str(), "height");
  d.section = read_view(svg, "section");
  d.plan = read_view(svg, "plan");
  const std::regex text("<text ([^>]*)>([^<]*)</text>");
  for (auto i = std::sregex_iterator(svg.begin(), svg.end(), text); i != std::sregex_iterator();
       ++i) {
    // The capture starts right after the tag's own blank, so one is put back for attribute() to
    // find the first attribute.
    std::string element(" ");
    element += (*i)[1].str();
    if (attribute(element, "text-anchor") != "middle") throw std::runtime_error("text not centred");
    // Unescaped before the box is measured, so that an entity counts as one character.
    std::string content = unescaped((*i)[2]);
    d.texts.push_back({content, attribute(element, "class"),
                       text_box(number_attribute(element, "x"), number_attribute(element, "y"),
                                content, number_attribute(element, "font-size"), Anchor::middle)});
  }
  return d;
}

}  // namespace roof::draw::readback
