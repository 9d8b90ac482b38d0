// The ring roof with gable section (RINGGBL): the radius checks, the share of the full circle and
// the roof area of the two conical faces of a ring sector.
#pragma once

#include "frame/real.h"

namespace roof {

// The prompts of the dialog, in the order of its typed values.
inline constexpr const char* kRingGblPrompts[] = {
    "  外側半径 Rout(mm)を入力：",   "  中心半径 Rcnt(mm)を入力：",   "  内側半径 Rint(mm)を入力：",
    "  外側断面高さ H1(mm)を入力：", "  内側断面高さ H2(mm)を入力：", "  円周方向角度(度)を入力：",
};

// The values that the report routine works out while it writes the report.
struct RingGblArea {
  Real g1;    // gradient of the outer face, rise over run
  Real g2;    // gradient of the inner face
  Real k1;    // slant length of the outer face per unit of run
  Real k2;    // the same for the inner face
  Real S1;    // area of the outer face over the full circle (mm2)
  Real S2;    // area of the inner face over the full circle (mm2)
  Real AREA;  // roof area of the sector (m2)
};

// The ridge circle must lie inside the outer eaves circle: Rcnt < Rout.
bool ringgbl_centre_radius_accepted(Real Rout, Real Rcnt);

// The inner eaves circle must lie inside the ridge circle: Rint < Rcnt.
bool ringgbl_inner_radius_accepted(Real Rcnt, Real Rint);

// The share of the full circle for the angle A (degrees), A / 360.
Real ringgbl_share(Real A);

// The roof area for the radii Rout, Rcnt, Rint, the face heights H1, H2 (mm) and the share F,
// one stored value per step.
RingGblArea compute_ringgbl_area(Real Rout, Real Rcnt, Real Rint, Real H1, Real H2, Real F);

}  // namespace roof
