// The arch roof with cut crown (VLTZONE): the circle through the eave edges and the cut edges,
// the flow length of one side and the roof areas without and with the crown strip.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kVltZonePrompts[] = {
    "  下側・半弦長 L1(mm)を入力: ", "  上側・半弦長 L2(mm)を入力: ", "  高 さ H(mm)を入力: ",
    "  桁行長さ L0(mm)を入力: ",     "  板長さ L(mm)を入力: ",
};

struct VltZone {
  Real Rsq;     // square of the radius (mm2)
  Real R;       // radius of the circle through the eave edges and the cut edges (mm)
  Real q;       // L1 / R
  Real theta1;  // spring angle: from the top to an eave edge (rad)
  Real theta2;  // cut angle: from the top to an end of the upper chord (rad)
  Real theta;   // arc of one side, from the cut down to the eave (rad)
  Real F;       // flow length of one side (mm)
  Real S1;      // roof area without the crown strip, both sides (m2)
  Real S2;      // roof area with the crown strip, both sides (m2)
};

// The results for lower half-chord L1, upper half-chord L2, height H and ridge length L0 (mm),
// one stored value per step.
VltZone compute_vltzone(Real L1, Real L2, Real H, Real L0);

}  // namespace roof
