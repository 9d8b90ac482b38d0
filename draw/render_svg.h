// A figure laid out on one page and written as an SVG 1.1 document in UTF-8: the section on the
// left, the plan on the right, the labels placed clear of each other and of the roof.
#pragma once

#include <string>

#include "draw/figure.h"

namespace roof::draw {

std::string render_svg(const Figure& figure);

}  // namespace roof::draw
