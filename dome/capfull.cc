#include "dome/capfull.h"

namespace roof {
namespace {

const Real kPi{3.14159274f};
const Real kTwiceMm2ToM2{2e-6f};
const Real kMm2ToM2{1e-6f};

}  // namespace

CapFull compute_capfull(Real R1, Real H, Real m, Real A) {
  const Real pi = kPi;
  CapFull c;
  c.F = store(201, A / 360);
  // Kept extended: the whole cap's area is taken from it again in the last step.
  const Ext s = R1 * R1 + H * H;
  c.R = store(202, s / (H * 2));
  c.q = store(203, R1 / c.R);
  // A rise above R1 puts the eaves circle below the sphere's centre, past a quarter turn from the
  // top, where the arcsine alone would give the angle of the mirrored circle above the centre.
  c.theta1 = store(204, H > R1 ? kPiExtended - asin(c.q) : asin(c.q));
  c.alpha = store(205, atan(m));
  // A minimum slope steeper than the roof at its eaves: the whole roof is flatter than m, so the
  // crown reaches the eaves and leaves no flow arc and no height below it.
  const bool crown_is_whole_roof = c.alpha > c.theta1;
  c.dtheta = store(206, crown_is_whole_roof ? Ext{0} : c.theta1 - c.alpha);
  c.Hc = store(207, crown_is_whole_roof ? Ext{H} : (1 - cos(c.alpha)) * c.R);
  c.Lc = store(208, crown_is_whole_roof ? Ext{R1} : sin(c.alpha) * c.R);
  c.Hz = store(209, H - c.Hc);
  c.FLOW = store(210, c.R * c.dtheta);
  c.C = store(211, ((pi * R1) * c.F) * 2);
  c.AREA1 = store(212, (((pi * c.R) * c.Hz) * c.F) * kTwiceMm2ToM2);
  c.AREA2 = store(213, ((s * pi) * c.F) * kMm2ToM2);
  return c;
}

}  // namespace roof
