// The dome roof as a spherical zone (CAPZONE): the sphere through the eaves circle and the upper
// circle, the flow length and the area of a zone sector.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kCapZonePrompts[] = {
    "  下側・半弦長 R1(mm)を入力:",
    "  上側・半弦長 R2(mm)を入力:",
    "  高さ H(mm)を入力：",
    "  円周方向角度(度)を入力：",
};

// The stored results of one zone, in the order of the steps that store them.
struct CapZone {
  Real F;       // share of the full circle, A / 360
  Real Rsq;     // square of the sphere radius (mm2)
  Real R;       // sphere radius (mm)
  Real q;       // R1 / R
  Real theta1;  // spring angle: from the top to the eaves circle (radians)
  Real theta2;  // cut angle: from the top to the upper circle (radians)
  Real dtheta;  // theta1 - theta2 (radians)
  Real FLOW;    // flow length, from the upper circle down to the eaves (mm)
  Real C;       // circumference length of the eaves arc (mm)
  Real AREA;    // roof area of the zone sector (m2)
};

// The results for lower half-chord R1, upper half-chord R2, height H (mm) and angle A (degrees),
// one stored value per step.
CapZone compute_capzone(Real R1, Real R2, Real H, Real A);

}  // namespace roof
