#include "frame/real.h"

#include <cfenv>
#include <cmath>

#include "frame/record_format.h"

namespace roof {
namespace {

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// An elementary function's error, waiting for the step to be stored. Each thread has its own, as
// it has its own fault flags: a server computes for several clients at once.
struct PendingFunctionError {
  const char* name = nullptr;
  FunctionError kind = FunctionError::domain;
};
thread_local PendingFunctionError pending;

// An argument beyond this magnitude cannot be reduced for sin, cos and tan: every digit of the
// result would be lost.
constexpr Ext kReductionLimit = 9223372036854775808.0L;  // 2^63

// True when the function may go ahead: no fault or earlier error in this step, and x in its domain.
bool accept(const char* name, bool in_domain, FunctionError kind = FunctionError::domain) {
  if (pending.name != nullptr || std::fetestexcept(kFaults) != 0) return false;
  if (!in_domain) pending = {name, kind};
  return in_domain;
}

}  // namespace

Real store(int statement, Ext result) {
  volatile float rounded = static_cast<float>(result);
  PendingFunctionError error = pending;
  int raised = std::fetestexcept(kFaults);
  // A report leaves the next step clean, for a failure hook that goes on with other work.
  if (error.name != nullptr || raised != 0) pending = {}, clear_faults();
  if (error.name != nullptr) report_function_error(statement, error.name, error.kind);
  if (raised & FE_INVALID) report_arithmetic_fault(statement, ArithmeticFault::invalid);
  if (raised & FE_DIVBYZERO) report_arithmetic_fault(statement, ArithmeticFault::divide_by_zero);
  if (raised & FE_OVERFLOW) report_arithmetic_fault(statement, ArithmeticFault::overflow);
  return Real{rounded};
}

void clear_faults() {
  std::feclearexcept(FE_ALL_EXCEPT);
}

Ext sqrt(Ext x) {
  return accept("sqrt", !(x < 0)) ? std::sqrt(x) : 0;
}
Ext sin(Ext x) {
  return accept("sin", std::fabs(x) < kReductionLimit, FunctionError::total_loss) ? std::sin(x) : 0;
}
Ext cos(Ext x) {
  return accept("cos", std::fabs(x) < kReductionLimit, FunctionError::total_loss) ? std::cos(x) : 0;
}
Ext tan(Ext x) {
  return accept("tan", std::fabs(x) < kReductionLimit, FunctionError::total_loss) ? std::tan(x) : 0;
}
Ext asin(Ext x) {
  return accept("asin", std::fabs(x) <= 1) ? std::asin(x) : 0;
}
Ext atan(Ext x) {
  return accept("atan", true) ? std::atan(x) : 0;
}
Ext aint(Ext x) {
  return accept("aint", true) ? std::trunc(x) : 0;
}

}  // namespace roof
