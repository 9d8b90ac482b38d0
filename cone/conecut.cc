#include "cone/conecut.h"

namespace roof {
namespace {

const Real kPi{3.14159274f};
const Real kMm2ToM2{1e-6f};

}  // namespace

bool conecut_top_radius_accepted(Real R1, Real R2) {
  return R2 < R1;
}

ConeCut compute_conecut(Real R1, Real R2, Real H, Real A) {
  const Real pi = kPi;
  ConeCut c;
  c.F = store(201, A / 360);
  // The radius difference stays extended for the slant length, the slope and the cone height.
  const Ext d = R1 - R2;
  c.L = store(202, sqrt(d * d + H * H));
  c.S = store(203, H / d);
  c.D = store(204, (180 / pi) * atan(c.S));
  c.C = store(205, ((pi * R1) * c.F) * 2);
  c.Hc = store(206, (R1 / d) * H);
  // The frustum is the complete cone less its cut-off tip, both slant lengths from the stored
  // cone height.
  const Ext Lb = sqrt(R1 * R1 + c.Hc * c.Hc);
  const Ext Lt = sqrt((c.Hc - H) * (c.Hc - H) + R2 * R2);
  c.AREA = store(207, (((Lb * R1 - Lt * R2) * pi) * c.F) * kMm2ToM2);
  return c;
}

}  // namespace roof
