// The angle at the centre between the vertical axis and the radius to an edge of an arch.
#pragma once

#include "frame/real.h"

namespace roof {

// The angle from the top for an edge whose half-chord over the radius has the arcsine
// `principal` (at most a quarter turn): an edge below the centre of the circle lies on the far
// side of the quarter turn, at pi minus that arcsine.
inline Ext angle_from_top(Ext principal, bool below_centre) {
  return below_centre ? kPiExtended - principal : principal;
}

}  // namespace roof
