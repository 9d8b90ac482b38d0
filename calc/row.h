// A row of input values: where it stands and its first fault.
#pragma once

#include <string>

namespace roof {

// Where a row stands: the number of its input among the inputs and its line, both from 1.
struct RowPlace {
  int file;
  long line;
};

// The first fault of a row: its column (the field's number from 1; 0 for the computation), why,
// and the code of why, which a program reads in place of the English: the failure code that the
// dialog would end with ("F6103"), the fault's ("M6104"), or the check's ("h_too_low"). A fault of
// the computation has its statement too, and the function that failed where one did ("asin").
struct RowError {
  int column = 0;
  std::string reason;
  std::string code;
  int statement = 0;
  std::string function;
};

}  // namespace roof
