#include "arch/vltfull.h"

#include "arch/angle_from_top.h"

namespace roof {
namespace {

const Real kTwo{2.0f};
const Real kPi{3.14159274f};
const Real kBothSidesInM2{2.0e-6f};  // both sides of the arch, and mm2 to m2

}  // namespace

VltFull compute_vltfull(Real L1, Real H, Real L0, Real m) {
  VltFull c;
  c.R = store(201, (L1 * L1 + H * H) / (H * kTwo));
  c.q = store(202, L1 / c.R);
  // A rise above the half-chord is more than a half circle: the eaves lie below the centre.
  c.theta1 = store(203, angle_from_top(asin(c.q), H > L1));
  c.alpha = store(204, atan(m));
  // A minimum slope steeper than the roof at its eaves makes the whole roof the crown strip.
  bool crown_is_whole_roof = c.alpha > c.theta1;
  c.theta = store(205, crown_is_whole_roof ? 0 : c.theta1 - c.alpha);
  c.Lc = store(206, crown_is_whole_roof ? Ext(L1) : sin(c.alpha) * c.R);
  c.F = store(207, c.R * c.theta);
  c.C = store(208, kPi * L1 * kTwo);
  c.S1 = store(209, c.theta * c.R * L0 * kBothSidesInM2);
  c.S2 = store(210, c.theta1 * c.R * L0 * kBothSidesInM2);
  return c;
}

}  // namespace roof
