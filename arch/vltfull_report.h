// The report routine of VLTFULL: print question, destination and the report records.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kVltFullTitle = "｢アーチ屋根の面積計算｣（完全アーチ）(Version 1.00)";

void report_vltfull(const Real& L1, const Real& Lc, const Real& R, const Real& H, const Real& L0,
                    const Real& W, const Real& L, const Real& m, const Real& F, const Real& C,
                    const Real& S1, const Real& S2);

// Writes the report of one arch on `out`: banner, input data, results, page eject.
void write_vltfull_report(Channel& out, const Real& L1, const Real& Lc, const Real& R,
                          const Real& H, const Real& L0, const Real& W, const Real& L,
                          const Real& m, const Real& F, const Real& C, const Real& S1,
                          const Real& S2);

}  // namespace roof
