#include "ring/ringvlt.h"

namespace roof {
namespace {

const Real kPi{3.14159274f};
const Real kFullTurn{360.0f};
const Real kTwo{2.0f};
const Real kAreaFactor{4.0e-6f};  // the two halves, the two of 2 pi Rcnt, and mm2 to m2

// The half central angle from the stored arcsine argument. A rise above the half-chord puts the
// springing points below the centre of the arch circle: the arc then spans more than a half
// circle, and the angle lies on the far side of the right angle.
Ext half_central_angle(Real q, Real H, Real D) {
  return H > D ? kPiExtended - asin(q) : asin(q);
}

}  // namespace

bool ringvlt_centre_radius_accepted(Real Rout, Real Rcnt) {
  return Rcnt < Rout;
}

RingVlt compute_ringvlt(Real Rout, Real Rcnt, Real H, Real m, Real A) {
  const Real pi = kPi;
  RingVlt r;
  r.D = store(201, Rout - Rcnt);
  r.F = store(202, A / kFullTurn);
  r.Rarc = store(203, ((r.D * r.D) + (H * H)) / (H * kTwo));
  r.q = store(204, r.D / r.Rarc);
  r.theta = store(205, half_central_angle(r.q, H, r.D));
  r.alpha = store(206, atan(m));
  // When the minimum slope is steeper than the arch at its springing, the whole section is
  // flatter than it: no part is steeper, and the crown strip is the whole half-chord.
  const bool all_flat = r.alpha > r.theta;
  r.beta = all_flat ? Real{0} : store(207, r.theta - r.alpha);
  r.Lc = all_flat ? r.D : store(208, sin(r.alpha) * r.Rarc);
  r.L = store(209, r.Rarc * r.beta);
  r.C = store(210, ((pi * Rout) * r.F) * kTwo);
  // pi Rcnt is formed once and enters both areas unrounded.
  const Ext pi_Rcnt = pi * Rcnt;
  r.S1 = store(211, ((r.L * r.F) * pi_Rcnt) * kAreaFactor);
  r.S2 = store(212, (((r.Rarc * r.theta) * r.F) * pi_Rcnt) * kAreaFactor);
  return r;
}

}  // namespace roof
