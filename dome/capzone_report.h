// The report routine of CAPZONE: destination and the report records, for the print question's
// answer that the main routine has asked.
#pragma once

#include "frame/real.h"
#include "frame/report_destination.h"

namespace roof {

inline constexpr const char* kCapZoneTitle = "｢ドーム屋根の面積計算｣ (Version 1.00)";

// Opens the destination of `choice` and writes the report of one zone. `unit` is the unit number
// that goes with `choice` (unit_of); the report is written on the channel that the choice opens.
void report_capzone(const Destination& choice, const int& unit, const Real& R1, const Real& R2,
                    const Real& R, const Real& H, const Real& W, const Real& FLOW, const Real& C,
                    const Real& AREA, const Real& A);

// Writes the report of one zone on `out`: banner, input data, results, page eject.
void write_capzone_report(Channel& out, const Real& R1, const Real& R2, const Real& R,
                          const Real& H, const Real& W, const Real& FLOW, const Real& C,
                          const Real& AREA, const Real& A);

}  // namespace roof
