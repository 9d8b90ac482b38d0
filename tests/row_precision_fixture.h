// The row that shows the x87 precision a computation ran at, and the means to run it: a tall cone
// whose area prints one unit lower in the last place at 64 bits than at 53.
#pragma once

#include <string>
#include <vector>

#include "tests/roofcalc_cases.h"

namespace roof {

inline constexpr unsigned short kPrecisionBits = 0x0300;  // the precision control of the x87
inline constexpr unsigned short kFiftyThreeBits = 0x0200;
inline constexpr unsigned short kSixtyFourBits = 0x0300;

// The whole x87 control word of this thread.
unsigned short x87_control_word();

// Sets the precision control of this thread's x87 to `bits`, its other controls as they are.
void set_precision_control(unsigned short bits);

// The worked example of that cone, with the dialog program's printed values.
const roof_test::RoofCase& precision_case();

// The printed values of the case as ROOFCALC's csv writes them, through run_row.
std::vector<std::string> printed_by_run_row(const roof_test::RoofCase& c);

// The report of the case as ROOFCALC writes it, through run_row.
std::string report_by_run_row(const roof_test::RoofCase& c);

// The printed values of the case from the shape's computation alone, at the thread's precision.
std::vector<std::string> printed_by_computation(const roof_test::RoofCase& c);

}  // namespace roof
