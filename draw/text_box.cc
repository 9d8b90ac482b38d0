/*
 * Estimates the box of a label from its UTF-8 bytes and compares boxes. The width is summed
 * character by character, stepping by the length that each lead byte announces, and the anchor
 * then decides how that width lies about x.
 */
#include "draw/text_box.h"

namespace roof::draw {
namespace {

constexpr double kNarrow = 0.62, kWide = 1.0;

// Half-width katakana, U+FF61 to U+FF9F, is three bytes EF BD A1..EF BE 9F.
bool is_half_width_katakana(std::string_view s, std::size_t i) {
  // The bound is checked first, so a sequence cut off at the end of the text is never read past.
  if (i + 2 >= s.size() || static_cast<unsigned char>(s[i]) != 0xEF) return false;
  unsigned b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
  return (b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F);
}

std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

}  // namespace

double text_width(std::string_view utf8, double font_size) {
  double ems = 0;
  for (std::size_t i = 0; i < utf8.size(); i += sequence_length(utf8[i])) {
    bool narrow = static_cast<unsigned char>(utf8[i]) < 0x80 || is_half_width_katakana(utf8, i);
    ems += narrow ? kNarrow : kWide;
  }
  return ems * font_size;
}

// Two full-width characters at size 10 are 20 wide, so centred on x = 100 they span 90 to 110.
Box text_box(double x, double y, std::string_view utf8, double font_size, Anchor anchor) {
  double w = text_width(utf8, font_size);
  double x0 = anchor == Anchor::start ? x : anchor == Anchor::middle ? x - w / 2 : x - w;
  return {x0, y - kAscent * font_size, x0 + w, y + kDescent * font_size};
}

// Boxes that merely share an edge do not overlap, whereas contains() accepts a shared edge.
bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool contains(const Box& outer, const Box& inner) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
         inner.y1 <= outer.y1;
}

bool contains(const Box& box, double x, double y) {
  return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

Box inflated(const Box& box, double by) {
  return {box.x0 - by, box.y0 - by, box.x1 + by, box.y1 + by};
}

}  // namespace roof::draw
