// The complete cone roof (CONEFULL): the height check and the computation of a cone sector from
// its radius, height and circumferential angle.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kConeFullPrompts[] = {
    "  円錐半径 R(mm)を入力：",
    "  円錐高さ H(mm)を入力：",
    "  円周方向角度(度)を入力：",
};

struct ConeFull {
  Real F;     // share of the full circle, A / 360
  Real L;     // slant length (mm)
  Real S;     // slope, H / R
  Real D;     // slope angle (degrees)
  Real C;     // circumference length of the eaves arc (mm)
  Real AREA;  // roof area (m2)
};

// A height is accepted only when it exceeds a tenth of the radius, with 0.1 as held in 32 bits.
bool conefull_height_accepted(Real R, Real H);

// The results for radius R, height H (mm) and angle A (degrees), one stored value per step.
ConeFull compute_conefull(Real R, Real H, Real A);

}  // namespace roof
