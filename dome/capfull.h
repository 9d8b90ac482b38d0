// The dome roof as a spherical cap (CAPFULL): the sphere, the crown flatter than the minimum slope
// and the areas of a cap sector from its eaves half-chord, rise, minimum slope and angle.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kCapFullPrompts[] = {
    "  下側・半弦長 R1(mm)を入力:",
    "  高さ H(mm)を入力：",
    "  最小勾配を入力：",
    "  円周方向角度(度)を入力：",
};

// The stored results of one cap, in the order of the steps that store them.
struct CapFull {
  Real F;       // share of the full circle, A / 360
  Real R;       // sphere radius (mm)
  Real q;       // R1 / R
  Real theta1;  // spring angle: from the top to the eaves circle (radians)
  Real alpha;   // minimum-slope angle: the crown lies within it (radians)
  Real dtheta;  // angle of the flow arc, from the crown's edge to the eaves (radians)
  Real Hc;      // height of the crown (mm)
  Real Lc;      // crown half-chord (mm)
  Real Hz;      // height of the roof without the crown (mm)
  Real FLOW;    // flow length, from the crown's edge down to the eaves (mm)
  Real C;       // circumference length of the eaves arc (mm)
  Real AREA1;   // roof area without the crown (m2)
  Real AREA2;   // roof area with the crown: the whole cap sector (m2)
};

// The results for eaves half-chord R1, rise H (mm), minimum slope m and angle A (degrees), one
// stored value per step.
CapFull compute_capfull(Real R1, Real H, Real m, Real A);

}  // namespace roof
