// The report routine of CONEFULL: print question, destination and the report records.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kConeFullTitle = "｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)";

void report_conefull(const Real& R, const Real& H, const Real& W, const Real& S, const Real& D,
                     const Real& L, const Real& C, const Real& AREA, const Real& A);

// Writes the report of one cone on `out`: banner, input data, results, page eject.
void write_conefull_report(Channel& out, const Real& R, const Real& H, const Real& W, const Real& S,
                           const Real& D, const Real& L, const Real& C, const Real& AREA,
                           const Real& A);

}  // namespace roof
