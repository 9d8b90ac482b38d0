// The complete arch roof (VLTFULL): the circle through the eaves and the top, the crown strip
// flatter than the minimum slope, the flow length and the roof areas.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kVltFullPrompts[] = {
    "  半弦長 L1(mm)を入力: ", "  高  さ H(mm)を入力: ", "  桁行長 L0(mm)を入力: ",
    "  板長さ L(mm)を入力: ",  "  最小勾配を入力: ",
};

struct VltFull {
  Real R;       // radius of the circle through both eave edges and the top (mm)
  Real q;       // L1 / R
  Real theta1;  // spring angle: from the top to an eave edge (rad)
  Real alpha;   // minimum-slope angle, arctangent of m (rad)
  Real theta;   // arc of one side, from the edge of the crown strip down to the eave (rad)
  Real Lc;      // crown half-chord (mm)
  Real F;       // flow length of one side (mm)
  Real C;       // circumference length, 2 pi L1 (mm)
  Real S1;      // roof area without the crown strip, both sides (m2)
  Real S2;      // roof area with the crown strip, both sides (m2)
};

// The results for half-chord L1, rise H, ridge length L0 (mm) and minimum slope m, one stored
// value per step.
VltFull compute_vltfull(Real L1, Real H, Real L0, Real m);

}  // namespace roof
