// Places labels one by one where they overlap no label placed before, no line of the roof and
// stay inside their view: the first free place of a label's own list of places, in its order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draw/figure.h"
#include "draw/text_box.h"

namespace roof::draw {

inline constexpr double kLabelSize = 13;  // font size of the labels, in drawing units

// A placed label: its text centred on x with its baseline at y, and its box.
struct Label {
  double x, y;
  std::string text;
  double font_size;
  Box box;
};

struct LabelLayout {
  Box bounds;                // where the labels must stay
  std::vector<Box> taken;    // labels placed so far
  std::vector<Point> lines;  // points along the roof and the lines drawn, in drawing units
  std::vector<Label> labels;

  // The box of `text` centred at (cx, cy) at the labels' size.
  static Box box_at(double cx, double cy, const std::string& text);
  // True when `box` is inside the bounds, clear of the labels and of the lines.
  bool free(const Box& box) const;
  // Places `text` at the first free box of `centres`; nullopt when none is free.
  std::optional<Label> place(const std::string& text, const std::vector<Point>& centres);
  // Keeps the points of a line from a to b (drawing units) clear of later labels.
  void add_line(Point a, Point b);
  // True when the line from a to b crosses no label placed so far.
  bool clear_of_labels(Point a, Point b) const;
};

// A label as it is placed: its baseline from the centre of its box.
Label label_at(double cx, double cy, const std::string& text, double font_size);

}  // namespace roof::draw
