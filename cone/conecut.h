// The truncated cone roof (CONECUT): the top-radius check and the computation of a frustum sector
// from its two radii, its height and its circumferential angle.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kConeCutPrompts[] = {
    "  底面半径 R1(mm)を入力：",
    "  上面半径 R2(mm)を入力：",
    "  高さ H(mm)を入力：",
    "  円周方向角度(度)を入力：",
};

struct ConeCut {
  Real F;     // share of the full circle, A / 360
  Real L;     // slant length from the top circle to the eaves (mm)
  Real S;     // slope, H / (R1 - R2)
  Real D;     // slope angle (degrees)
  Real C;     // circumference length of the eaves arc (mm)
  Real Hc;    // height of the complete cone, apex above the base plane (mm); not printed
  Real AREA;  // roof area (m2)
};

// A top radius is accepted only below the base radius: an equal one has no slope and a larger one
// describes a cone standing on its smaller circle.
bool conecut_top_radius_accepted(Real R1, Real R2);

// The results for base radius R1, top radius R2, height H (mm) and angle A (degrees), one stored
// value per step.
ConeCut compute_conecut(Real R1, Real R2, Real H, Real A);

}  // namespace roof
