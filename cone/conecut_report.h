// The report routine of CONECUT: the destination of the chosen answer and the report records.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr const char* kConeCutTitle = "｢円錐屋根の面積計算｣（円錐台形）(Version 1.00)";

// choice is the print answer (1 printer, 2 console) and unit its unit number (6 or 0); the main
// routine has asked the print question.
void report_conecut(const int& choice, const int& unit, const Real& R1, const Real& R2,
                    const Real& H, const Real& W, const Real& S, const Real& D, const Real& L,
                    const Real& C, const Real& AREA, const Real& A);

// Writes the report of one truncated cone on `out`: banner, input data, results, page eject.
void write_conecut_report(Channel& out, const Real& R1, const Real& R2, const Real& H,
                          const Real& W, const Real& S, const Real& D, const Real& L, const Real& C,
                          const Real& AREA, const Real& A);

}  // namespace roof
