// A row of input values: where it stands and its first fault.
#pragma once

#include <string>

namespace roof {

// Where a row stands: the number of its input among the inputs and its line, both from 1.
struct RowPlace {
  int file;
  long line;
};

// The first fault of a row: its column (the field's number from 1; 0 for the computation) and why.
struct RowError {
  int column = 0;
  std::string reason;
};

}  // namespace roof
