// The report routine of CAPFULL: print question, destination and the report records.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kCapFullTitle = "｢ドーム屋根の面積計算｣(Version 1.00)";

// Asks the print question, opens the chosen destination and writes the report of one cap.
void report_capfull(const Real& R1, const Real& Lc, const Real& R, const Real& H, const Real& W,
                    const Real& FLOW, const Real& C, const Real& AREA1, const Real& AREA2,
                    const Real& m, const Real& A);

// Writes the report of one cap on `out`: banner, input data, results, page eject.
void write_capfull_report(Channel& out, const Real& R1, const Real& Lc, const Real& R,
                          const Real& H, const Real& W, const Real& FLOW, const Real& C,
                          const Real& AREA1, const Real& AREA2, const Real& m, const Real& A);

}  // namespace roof
