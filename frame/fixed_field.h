// Fw.d output: a 32-bit real as a field of exactly w bytes with d decimals.
#pragma once

#include <string>

namespace roof {

// Appends the Fw.d field of x to `out`: at most 7 significant digits (later positions print as 0),
// rounded half up on the exact value; no leading zero before the point; no sign when the printed
// digits are all zero; right-justified; w asterisks when the text is longer than w.
// Supports 1 <= w <= 19 and 0 <= d <= 9.
void append_fixed(std::string& out, float x, int w, int d);

}  // namespace roof
