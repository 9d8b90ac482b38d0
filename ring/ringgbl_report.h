// The report routine of RINGGBL: print question, destination, the report records and the roof
// area, worked out between the results heading and the area record.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kRingGblTitle = "｢ドーナツ屋根の面積計算｣（山形断面）(Version 1.00)";

void report_ringgbl(const Real& Rout, const Real& Rcnt, const Real& Rint, const Real& H1,
                    const Real& H2, const Real& W, const Real& A, const Real& F);

// Writes the report of one ring on `out`: banner, input data, the results heading, then works out
// the area and writes its record and the page eject.
void write_ringgbl_report(Channel& out, const Real& Rout, const Real& Rcnt, const Real& Rint,
                          const Real& H1, const Real& H2, const Real& W, const Real& A,
                          const Real& F);

}  // namespace roof
