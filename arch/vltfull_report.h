// The report routine of VLTFULL: print question, destination and the report records.
#pragma once

#include "frame/real.h"

namespace roof {

inline constexpr const char* kVltFullTitle = "｢アーチ屋根の面積計算｣（完全アーチ）(Version 1.00)";

void report_vltfull(const Real& L1, const Real& Lc, const Real& R, const Real& H, const Real& L0,
                    const Real& W, const Real& L, const Real& m, const Real& F, const Real& C,
                    const Real& S1, const Real& S2);

}  // namespace roof
