// The eight shapes that ROOFCALC computes, one for each dialog program.
#pragma once

#include <span>
#include <string_view>

#include "calc/shape.h"

namespace roof {

extern const Shape kCapFullShape, kCapZoneShape;   // dome roofs
extern const Shape kConeFullShape, kConeCutShape;  // cone roofs
extern const Shape kVltFullShape, kVltZoneShape;   // arch roofs
extern const Shape kRingGblShape, kRingVltShape;   // ring roofs

// Every shape, in the order of the menu.
std::span<const Shape* const> all_shapes();

// The shape of the program `name` (in any case), or nullptr.
const Shape* find_shape(std::string_view name);

}  // namespace roof
