#include "ring/ringgbl.h"

namespace roof {
namespace {

// pi as this program holds it: the 32-bit real nearest 3.1415926, one unit below the nearest to pi.
const Real kPi{3.1415926f};
const Real kFullTurn{360.0f};
const Real kOne{1.0f};
const Real kMm2ToM2{1.0e-6f};

}  // namespace

bool ringgbl_centre_radius_accepted(Real Rout, Real Rcnt) {
  return Rcnt < Rout;
}

bool ringgbl_inner_radius_accepted(Real Rcnt, Real Rint) {
  return Rint < Rcnt;
}

Real ringgbl_share(Real A) {
  return store(201, A / kFullTurn);
}

RingGblArea compute_ringgbl_area(Real Rout, Real Rcnt, Real Rint, Real H1, Real H2, Real F) {
  const Real pi = kPi;
  RingGblArea a;
  a.g1 = store(202, H1 / (Rout - Rcnt));
  a.g2 = store(203, H2 / (Rcnt - Rint));
  a.k1 = store(204, sqrt((a.g1 * a.g1) + kOne));
  a.k2 = store(205, sqrt((a.g2 * a.g2) + kOne));
  // The squares and their differences stay extended; Rcnt squared enters both faces.
  const Ext Rcnt_squared = Rcnt * Rcnt;
  a.S1 = store(206, (((Rout * Rout) - Rcnt_squared) * pi) * a.k1);
  a.S2 = store(207, ((Rcnt_squared - (Rint * Rint)) * pi) * a.k2);
  a.AREA = store(208, ((a.S1 + a.S2) * F) * kMm2ToM2);
  return a;
}

}  // namespace roof
