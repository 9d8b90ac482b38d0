/*
 * Finds room for labels by trial: candidate boxes are tested against the bounds, the boxes in
 * taken and the points in lines, and the first that passes is kept. Lines are held as sampled
 * points, so crossing tests are point-in-box checks. Earlier labels and lines constrain later
 * ones, so the order of calls shapes the result.
 */
#include "draw/label_layout.h"

#include <algorithm>
#include <cmath>

namespace roof::draw {
namespace {

constexpr double kClearance = 2;  // between a label and anything else

}  // namespace

Label label_at(double cx, double cy, const std::string& text, double font_size) {
  double baseline = cy + (kAscent - kDescent) / 2 * font_size;
  return {cx, baseline, text, font_size, text_box(cx, baseline, text, font_size, Anchor::middle)};
}

Box LabelLayout::box_at(double cx, double cy, const std::string& text) {
  return label_at(cx, cy, text, kLabelSize).box;
}

bool LabelLayout::free(const Box& box) const {
  if (!contains(bounds, box)) return false;
  // The clearance counts against labels and line points only; the bounds are tested with the bare
  // box.
  Box near = inflated(box, kClearance);
  for (const Box& t : taken)
    if (overlap(near, t)) return false;
  for (Point p : lines)
    if (contains(near, p.x, p.y)) return false;
  return true;
}

std::optional<Label> LabelLayout::place(const std::string& text,
                                        const std::vector<Point>& centres) {
  for (Point c : centres) {
    Label label = label_at(c.x, c.y, text, kLabelSize);
    if (!free(label.box)) continue;
    // A placed box blocks later labels; when no centre is free, the layout stays unchanged.
    taken.push_back(label.box);
    labels.push_back(label);
    return label;
  }
  return std::nullopt;
}

namespace {

// Points of the line from a to b at most two drawing units apart.
std::vector<Point> along(Point a, Point b) {
  int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 2));
  std::vector<Point> points;
  for (int i = 0; i <= n; ++i)
    points.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
  return points;
}

}  // namespace

void LabelLayout::add_line(Point a, Point b) {
  for (Point p : along(a, b)) lines.push_back(p);
}

bool LabelLayout::clear_of_labels(Point a, Point b) const {
  for (Point p : along(a, b))
    for (const Box& t : taken)
      if (contains(t, p.x, p.y)) return false;
  return true;
}

}  // namespace roof::draw
