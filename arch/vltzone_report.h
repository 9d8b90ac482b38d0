// The report routine of VLTZONE: print question, destination and the report records.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kVltZoneTitle = "｢アーチ屋根の面積計算｣（頂部欠けｱｰﾁ）(Version 1.00)";

void report_vltzone(const Real& L1, const Real& L2, const Real& R, const Real& H, const Real& L0,
                    const Real& W, const Real& L, const Real& F, const Real& S1, const Real& S2);

// Writes the report of one arch on `out`: banner, input data, results, page eject.
void write_vltzone_report(Channel& out, const Real& L1, const Real& L2, const Real& R,
                          const Real& H, const Real& L0, const Real& W, const Real& L,
                          const Real& F, const Real& S1, const Real& S2);

}  // namespace roof
