/*
 * Scales a circumference by the angle; 359999 thousandths of a degree leave verges, 360000 none.
 */
#include "calc/sector.h"

#include <numbers>

namespace roof {

double sector_arc_mm(double radius_mm, double angle_deg) {
  return 2 * std::numbers::pi * radius_mm * angle_deg / 360;
}

bool has_verges(long long angle_thousandths) {
  return angle_thousandths < 360000;
}

}  // namespace roof
