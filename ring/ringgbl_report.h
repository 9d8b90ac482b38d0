// The report routine of RINGGBL: print question, destination, the report records and the roof
// area, worked out between the results heading and the area record.
#pragma once

#include "frame/real.h"

namespace roof {

inline constexpr const char* kRingGblTitle = "｢ドーナツ屋根の面積計算｣（山形断面）(Version 1.00)";

void report_ringgbl(const Real& Rout, const Real& Rcnt, const Real& Rint, const Real& H1,
                    const Real& H2, const Real& W, const Real& A, const Real& F);

}  // namespace roof
