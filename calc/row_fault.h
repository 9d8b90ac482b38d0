// Failures of the computation as faults of one row: a failure report of the frame (an arithmetic
// fault, a domain error) ends the row it happened in instead of the program.
#pragma once

#include <cfenv>
#include <string>

#include "calc/row.h"
#include "frame/real.h"

namespace roof {

// A failure report caught on its way to ending the program.
struct RowFault {
  int statement;
  std::string text;  // the report as the dialog program writes it
};

// Installs the frame's failure hook that throws a RowFault.
void catch_failures_per_row();

// The reason of a fault for a row's error: the report after its location, on one line, and the
// statement: "M6104: MATH - floating-point error: overflow (statement 203)".
std::string fault_reason(const RowFault& fault);

// The code of the fault as its report names it: "M6104", "M6201".
std::string fault_code(const RowFault& fault);

// The function that failed, as the report of a function's error names it ("asin"); "" for an
// arithmetic fault.
std::string fault_function(const RowFault& fault);

// Runs `work` with clear fault flags; a failure report on its way becomes `error` (column 0).
// True when the work is done without one.
template <typename Work>
bool without_fault(Work&& work, RowError& error) {
  // Clearing costs more than testing, and the flags are clear but after a bad field.
  if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0) clear_faults();
  try {
    work();
    return true;
  } catch (const RowFault& fault) {
    error.column = 0;
    error.reason = fault_reason(fault);
    error.code = fault_code(fault);
    error.statement = fault.statement;
    error.function = fault_function(fault);
    return false;
  }
}

}  // namespace roof
