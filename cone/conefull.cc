/*
 * Computes the slant length, slope, eaves arc and area of a cone sector.
 */
#include "cone/conefull.h"

namespace roof {
namespace {

const Real kPi{3.14159274f};
const Real kHeightFactor{0.1f};
const Real kMm2ToM2{1e-6f};

}  // namespace

bool conefull_height_accepted(Real R, Real H) {
  return kHeightFactor * R < H;
}

ConeFull compute_conefull(Real R, Real H, Real A) {
  const Real pi = kPi;
  ConeFull c;
  c.F = store(201, A / 360);
  c.L = store(202, sqrt(R * R + H * H));
  c.S = store(203, H / R);
  c.D = store(204, (180 / pi) * atan(c.S));
  c.C = store(205, (c.F * (pi * R)) * 2);
  // pi * R * L is the full cone's surface: R 3000, H 1200 give 30.452 m2, and 90 degrees leaves
  // 7.613.
  c.AREA = store(206, ((c.L * (pi * R)) * kMm2ToM2) * c.F);
  return c;
}

}  // namespace roof
