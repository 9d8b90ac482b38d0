// The command line of ROOFCALC: ROOFCALC SHAPE [--format report|csv|json|svg] [--out DIR] [FILE...]
#pragma once

#include <string>
#include <vector>

#include "calc/row_output.h"
#include "calc/shape.h"

namespace roof {

struct Options {
  bool help = false;
  const Shape* shape = nullptr;
  Format format = Format::report;
  std::vector<std::string> files;  // none: the standard input; "-" names it too
  std::string out_folder;          // --out: the folder of the drawings, one file a row
  std::string error;               // a usage error, or empty
};

// Reads the arguments after argument 0. --help anywhere asks for the help; "--" ends the options.
Options parse_options(int argc, const char* const* argv);

}  // namespace roof
