// The ring roof with arched section (RINGVLT): the centre-radius check and the computation of the
// arch circle, flow length, eaves circumference and roof areas of a ring sector.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kRingVltPrompts[] = {
    "  ドーナツ外側半径 Rout(mm)を入力:",
    "  ドーナツ中心半径 Rcnt(mm)を入力:",
    "  ドーナツ内側半径 Rint(mm)を入力:",
    "  アーチ断面 高さ H(mm)を入力：",
    "  最小勾配を入力：",
    "  円周方向角度(度)を入力：",
};

struct RingVlt {
  Real D;      // half-chord of the arch section, Rout - Rcnt (mm)
  Real F;      // share of the full circle, A / 360
  Real Rarc;   // radius of the arch circle (mm)
  Real q;      // D / Rarc
  Real theta;  // half central angle of the arch, crown to springing point (radians)
  Real alpha;  // minimum-slope angle, atan m (radians)
  Real beta;   // central angle of the half arch that is steeper than m (radians)
  Real Lc;     // crown half-chord: half the width of the crown strip (mm)
  Real L;      // flow length: arc of one half from the eaves up to the crown strip (mm)
  Real C;      // circumference length of the outer eaves arc (mm)
  Real S1;     // roof area without the crown strip (m2)
  Real S2;     // roof area with the crown strip (m2)
};

// The crown circle must lie inside the outer eaves circle: Rcnt < Rout.
bool ringvlt_centre_radius_accepted(Real Rout, Real Rcnt);

// The results for the radii Rout and Rcnt, the rise H (mm), the minimum slope m and the angle A
// (degrees), one stored value per step.
RingVlt compute_ringvlt(Real Rout, Real Rcnt, Real H, Real m, Real A);

}  // namespace roof
