// The drawing of a roof to scale: its section and its plan with the dimensions and labels of its
// report, made from the columns that the shape's computation gives (no computation of its own).
// A pure function of its arguments: a server may call it for many requests at once.
#pragma once

#include <string>

#include "calc/shape.h"

namespace roof {

// The SVG 1.1 document (UTF-8) of the roof whose every column, typed and computed, in the order
// of shape.columns, is in `columns`.
std::string roof_svg(const Shape& shape, const Real* columns);

}  // namespace roof
