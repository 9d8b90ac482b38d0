// The report routine of RINGVLT: print question, destination and the report records.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kRingVltTitle = "｢ドーナツ屋根の面積計算｣（ｱｰﾁ断面） (Version 1.00)";

void report_ringvlt(const Real& Rout, const Real& Rcnt, const Real& Rint, const Real& D,
                    const Real& Lc, const Real& Rarc, const Real& H, const Real& W, const Real& L,
                    const Real& C, const Real& S1, const Real& S2, const Real& m, const Real& A);

// Writes the report of one ring on `out`: banner, input data, results, page eject.
void write_ringvlt_report(Channel& out, const Real& Rout, const Real& Rcnt, const Real& Rint,
                          const Real& D, const Real& Lc, const Real& Rarc, const Real& H,
                          const Real& W, const Real& L, const Real& C, const Real& S1,
                          const Real& S2, const Real& m, const Real& A);

}  // namespace roof
