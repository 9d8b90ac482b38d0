// The A4 page a report is printed on, whoever draws it (Cairo's PDF on POSIX, GDI on Windows):
// its size, margins and grid, in points (1/72 inch). A half-width character of the font is half
// its size wide, a full-width one its size, so the font keeps the grid: one column is half the
// font size.
#pragma once

#include "platform/sheet_layout.h"

namespace platform {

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

// The sheets of a report's printer bytes in Shift JIS, on the page's grid.
inline std::vector<Sheet> report_sheets(std::string_view sjis) {
  return lay_out_sheets(sjis_stream_characters(sjis), kGrid);
}

}  // namespace platform
