// A drawing of a roof before it is laid out: two views (section and plan), each made of paths,
// dimensions and notes in millimetres of the roof, with the labels' texts.
#pragma once

#include <string>
#include <vector>

namespace roof::draw {

struct Point {
  double x = 0, y = 0;  // mm: across and up in the section; east and north in the plan
};

// What a path is: the roof's surface, the part of it that is the flow length, the crown strip
// flatter than the minimum slope, the top edge (a cut), a thin construction line, an axis, a seam
// between two panels, the line where a whole circle's last panel meets its first, or a verge.
enum class Stroke { roof, flow, crown, top, thin, axis, seam, seam_edge, verge };

// A piece of a path to `to`: straight, or on a circle of `radius` about the model's orientation
// (counterclockwise with y up) through less or more than a half turn; or a move to `to` without a
// line, where one path holds many separate lines (the seams of a run).
struct Step {
  Point to;
  double radius = 0;  // 0: a straight line
  bool large = false;
  bool counterclockwise = false;
  bool moves = false;
};

struct Path {
  Stroke stroke;
  Point start;
  std::vector<Step> steps;
};

// A dimension line between two points, parallel to them, `side` (+1 or -1) choosing on which
// side of the line from `from` to `to` it stands: +1 is to the left when y is up.
struct Dimension {
  Point from, to;
  int side;
  std::string text;
};

// A label that points at a place of the roof, with a leader line when it stands off.
struct Note {
  Point anchor;
  std::string text;
};

// An angle at `vertex` from the direction `from` to the direction `to` (counterclockwise), marked
// by a small arc and its label.
struct AngleMark {
  Point vertex, from, to;
  std::string text;
};

struct View {
  std::string title;
  bool uniform = false;  // never exaggerated (a plan)
  std::vector<Path> paths;
  std::vector<Dimension> dimensions;
  std::vector<Note> notes;
  std::vector<AngleMark> angles;
  std::vector<Point> centres;  // centres of curvature
  // The radius from a centre to a point of the arc, drawn in full or, with its centre off the
  // drawing, as far as the edge of the view.
  struct Radius {
    Point centre, on_arc;
    std::string text;
  };
  std::vector<Radius> radii;
  // The panel layout's dimensions and notes, placed after every value of the report so that those
  // keep their places and the layout's labels take what room is left.
  std::vector<Dimension> layout_dimensions;
  std::vector<Note> layout_notes;
};

struct Figure {
  std::string title;
  View section, plan;
};

}  // namespace roof::draw
