// The box that a label's text takes on the drawing, estimated from its font size and its
// characters, so that labels can be kept apart without a browser to measure them.
#pragma once

#include <string_view>

namespace roof::draw {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // left, top, right, bottom (y down)
};

enum class Anchor { start, middle, end };

// A text's box above and below its baseline, in ems: the line box of Noto Sans CJK JP, the font
// the drawing names, as a browser measures a text element (its ascender and descender).
inline constexpr double kAscent = 1.16, kDescent = 0.29;

// The width of `utf8` at `font_size`: a full-width character one em, any narrower one (ASCII,
// half-width katakana) 0.62 em, wider than their glyphs in the usual Japanese fonts.
double text_width(std::string_view utf8, double font_size);

// The box of a text whose baseline starts, centres or ends (by `anchor`) at (x, y).
Box text_box(double x, double y, std::string_view utf8, double font_size, Anchor anchor);

bool overlap(const Box& a, const Box& b);
bool contains(const Box& outer, const Box& inner);
bool contains(const Box& box, double x, double y);
Box inflated(const Box& box, double by);

}  // namespace roof::draw
