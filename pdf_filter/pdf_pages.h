// The PDF of laid-out sheets: an A4 page each, every word as text in "Noto Sans Mono CJK JP" on a
// fixed grid (Pango and Cairo).
#pragma once

#include <string>
#include <vector>

#include "platform/report_page.h"

namespace pdf_filter {

// The font of the page (platform/report_page.h): fixed-pitch, so it keeps the grid.
inline constexpr const char* kFontFamily = "Noto Sans Mono CJK JP";

// Renders each sheet as one page into `pdf`. Returns "" or why it could not (the font is not
// installed, the PDF could not be made).
std::string render_pdf(const std::vector<platform::Sheet>& sheets, std::string& pdf);

}  // namespace pdf_filter
