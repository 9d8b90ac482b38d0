#include "arch/vltzone.h"

#include "arch/angle_from_top.h"

namespace roof {
namespace {

const Real kFour{4.0f};
const Real kBothSidesInM2{2.0e-6f};  // both sides of the arch, and mm2 to m2

}  // namespace

VltZone compute_vltzone(Real L1, Real L2, Real H, Real L0) {
  // 2 H times the height of the eaves above the centre; the cut lies H higher.
  Ext k = L1 * L1 - L2 * L2 - H * H;
  bool eaves_below_centre = k < 0;
  bool cut_below_centre = k + 2 * H * H < 0;
  VltZone c;
  c.Rsq = store(201, k * k / (H * H * kFour) + L1 * L1);
  c.R = store(202, sqrt(c.Rsq));
  c.q = store(203, L1 / c.R);
  c.theta1 = store(204, angle_from_top(asin(c.q), eaves_below_centre));
  c.theta2 = store(205, angle_from_top(asin(L2 / c.R), cut_below_centre));
  c.theta = store(206, c.theta1 - c.theta2);
  c.F = store(207, c.R * c.theta);
  c.S1 = store(208, c.F * L0 * kBothSidesInM2);
  c.S2 = store(209, c.theta1 * c.R * L0 * kBothSidesInM2);
  return c;
}

}  // namespace roof
