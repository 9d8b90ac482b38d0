// A stored value as text for csv and json: as the report prints it, and in full.
#pragma once

#include <cstdint>
#include <string>

#include "frame/real.h"

namespace roof {

// Appends the decimal digits of a whole number (a file or line number, a column).
void append_number(std::string& out, long n);

// Appends x as the report prints it in its Fw.d field, without the field's leading blanks.
void append_printed(std::string& out, Real x, int width, int decimals);

// Appends the shortest decimal that reads back to the same 32-bit value, e.g. 0.4 or 1e+06.
void append_shortest(std::string& out, Real x);

// The text of a column for the last value written, made again only for another value: a column
// that keeps its value from row to row (a fixed value, a repeated input) costs a copy.
struct ValueText {
  bool known = false;
  std::uint32_t bits = 0;
  std::string text;
};

// True when `last` holds the text of x; otherwise false, and `last` is to take the text of x.
bool holds_text_of(ValueText& last, Real x);

}  // namespace roof
