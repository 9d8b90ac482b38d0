/*
 * Formats numbers and escapes text for an SVG document.
 */
#include "draw/svg_writer.h"

#include <cstdio>

namespace roof::draw {

std::string number(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  // Only zeros after a point may go: "12.500" becomes "12.5" and "3.000" becomes "3", but "100"
  // printed with no decimals stays whole.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // -0.0001 at three decimals is stripped to "-0".
  return s == "-0" ? "0" : s;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace roof::draw
