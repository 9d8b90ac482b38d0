// The PDF of laid-out sheets: an A4 page each, every word as text in "Noto Sans Mono CJK JP" on a
// fixed grid (Pango and Cairo).
#pragma once

#include <string>
#include <vector>

#include "pdf_filter/sheet_layout.h"

namespace pdf_filter {

// The page, in points (1/72 inch). A half-width character of the font is half its size wide, a
// full-width one its size, so the font keeps the grid: one column is half the font size.
inline constexpr const char* kFontFamily = "Noto Sans Mono CJK JP";
inline constexpr double kPageWidth = 595.276;   // A4, 210 mm
inline constexpr double kPageHeight = 841.890;  // A4, 297 mm
inline constexpr double kMargin = 56.693;       // 20 mm on every side
inline constexpr double kFontSize = 11;
inline constexpr double kColumnPitch = kFontSize / 2;
inline constexpr double kLinePitch = 16;
inline constexpr GridSize kGrid = {static_cast<int>((kPageWidth - 2 * kMargin) / kColumnPitch),
                                   static_cast<int>((kPageHeight - 2 * kMargin) / kLinePitch)};

// Where a word that starts at `column` of `line` is drawn: its left edge and its baseline.
inline double column_x(int column) {
  return kMargin + column * kColumnPitch;
}
inline double line_baseline(int line) {
  return kMargin + kFontSize + line * kLinePitch;
}

// Renders each sheet as one page into `pdf`. Returns "" or why it could not (the font is not
// installed, the PDF could not be made).
std::string render_pdf(const std::vector<Sheet>& sheets, std::string& pdf);

}  // namespace pdf_filter
