#include "dome/capzone.h"

namespace roof {
namespace {

const Real kTwoPi{6.28318548f};
const Real kTwoPiMm2ToM2{6.28318548479001e-06f};

}  // namespace

CapZone compute_capzone(Real R1, Real R2, Real H, Real A) {
  CapZone z;
  z.F = store(201, A / 360);
  // The sphere's centre lies k / (2 H) below the eaves plane and (k + 2 H H) / (2 H) below the
  // upper plane.
  const Ext k = R1 * R1 - R2 * R2 - H * H;
  z.Rsq = store(202, (k * k) / ((H * H) * 4) + R1 * R1);
  z.R = store(203, sqrt(z.Rsq));
  z.q = store(204, R1 / z.R);
  // A circle below the centre is past a quarter turn from the top, where the arcsine alone would
  // give the angle of the mirrored circle above the centre.
  z.theta1 = store(205, k < 0 ? kPiExtended - asin(z.q) : asin(z.q));
  z.theta2 = store(206, k + 2 * H * H < 0 ? kPiExtended - asin(R2 / z.R) : asin(R2 / z.R));
  z.dtheta = store(207, z.theta1 - z.theta2);
  z.FLOW = store(208, z.R * z.dtheta);
  z.C = store(209, (R1 * z.F) * kTwoPi);
  z.AREA = store(210, ((z.R * H) * z.F) * kTwoPiMm2ToM2);
  return z;
}

}  // namespace roof
