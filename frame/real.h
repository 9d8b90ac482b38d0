// The numeric discipline of every calculation: a stored value is a 32-bit real (Real), each
// formula step is evaluated in extended precision (Ext) from stored values, and its result is
// rounded to 32 bits when it is stored (store). Invalid operation, division by zero and overflow
// (also on storing) end the program with the fault report of the step where they happened;
// underflow, denormal and inexact results pass.
//
// A formula reads like its step:   S = store(203, H / R);
// Only Real values and integer or Real constants enter a formula, so every operation of it is an
// extended one.
#pragma once

namespace roof {

using Ext = long double;

// pi in extended precision, for the steps that take an angle from the far side of a half circle.
// The programs' own pi is a 32-bit constant of each program.
inline constexpr Ext kPiExtended = 3.14159265358979323846264338327950288L;

// A stored 32-bit real. Reading it into a formula gives its exact extended value.
struct Real {
  float value = 0;

  // The read is opaque to the optimiser, so a step cannot be evaluated before the previous step
  // has been stored and checked.
  operator Ext() const {
    float v = value;
    asm volatile("" : "+m"(v));
    return v;
  }
};

// Rounds the result of a step to a stored 32-bit real. Ends the program with the failure report
// at `statement` when the step raised a fault or an elementary function met a domain error; the
// fault flags and the function error are cleared before the report (see set_failure_hook).
Real store(int statement, Ext result);

// Clears the fault flags: for use once the program has worked with values of its own (reading a
// typed number, formatting), before its next step.
void clear_faults();

// The elementary functions, in extended precision. An argument outside the function's domain is
// reported when the step is stored (sqrt of a negative number, asin beyond 1, a sine, cosine or
// tangent of an argument too large to reduce).
Ext sqrt(Ext x);
Ext sin(Ext x);
Ext cos(Ext x);
Ext tan(Ext x);
Ext asin(Ext x);
Ext atan(Ext x);
Ext aint(Ext x);

}  // namespace roof
