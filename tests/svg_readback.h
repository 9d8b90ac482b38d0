// For the tests: the drawn geometry read back from a drawing's SVG text, in the millimetres of the
// roof by the mapping that each view states, and the boxes of its texts.
#pragma once

#include <string>
#include <vector>

#include "draw/text_box.h"

namespace roof::draw::readback {

struct Xy {
  double x, y;
};

// A piece of a drawn path in mm: straight, or an arc of a circle (the ellipse of an exaggerated
// view read back as the circle it stands for).
struct Piece {
  Xy from, to;
  bool arc = false;
  double rx = 0, ry = 0;  // the arc's radii in mm, across and up: equal for a circle
  bool large = false, counterclockwise = false;
  Xy centre{0, 0};  // of the arc's circle
  double turn = 0;  // signed angle of the arc, counterclockwise positive (radians)
  double length() const;
};

struct DrawnPath {
  std::string cls;
  std::vector<Piece> pieces;
  std::vector<Xy> page_points;  // along the path, on the page, for the label checks
};

struct DrawnText {
  std::string text, cls;
  Box box;
};

struct DrawnView {
  double ox = 0, sx = 0, oy = 0, sy = 0;
  std::vector<DrawnPath> paths;
  std::vector<Xy> centres;  // mm
  std::vector<DrawnPath> with_class(const std::string& cls) const;
};

struct Drawing {
  double width = 0, height = 0;
  DrawnView section, plan;
  std::vector<DrawnText> texts;
};

// Reads the drawing; throws std::runtime_error where it is not made as roof_svg makes it.
Drawing read_drawing(const std::string& svg);

}  // namespace roof::draw::readback
