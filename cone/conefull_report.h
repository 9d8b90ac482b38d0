// The report routine of CONEFULL: print question, destination and the report records.
#pragma once

#include "frame/real.h"

namespace roof {

inline constexpr const char* kConeFullTitle = "｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)";

void report_conefull(const Real& R, const Real& H, const Real& W, const Real& S, const Real& D,
                     const Real& L, const Real& C, const Real& AREA, const Real& A);

}  // namespace roof
