// The plan of a roof over a circumferential angle: an arc over the sector, and its verges.
#pragma once

namespace roof {

// The length in mm of the arc of the circle of `radius_mm` over `angle_deg`, in double precision.
double sector_arc_mm(double radius_mm, double angle_deg);

// True when a sector of the printed angle (in thousandths of a degree) stops short of a full
// turn, so that its two sides are verges (ケラバ).
bool has_verges(long long angle_thousandths);

}  // namespace roof
