// The command line of ROOFCALC: ROOFCALC SHAPE [--format report|csv|json|svg] [--out DIR]
// [--takeoff [--work-width MM] [--allowance-eaves MM] [--allowance-ridge MM] [--length-step MM]]
// [FILE...]
#pragma once

#include <string>
#include <vector>

#include "calc/row_output.h"
#include "calc/shape.h"
#include "calc/takeoff.h"

namespace roof {

struct Options {
  bool help = false;
  const Shape* shape = nullptr;
  Format format = Format::report;
  std::vector<std::string> files;  // none: the standard input; "-" names it too
  std::string out_folder;          // --out: the folder of the drawings, one file a row
  bool takeoff = false;            // --takeoff: the panel takeoff after each row's values
  TakeoffSettings takeoff_settings;
  std::string error;  // a usage error, or empty
};

// Reads the arguments after argument 0. --help anywhere asks for the help; "--" ends the options.
Options parse_options(int argc, const char* const* argv);

}  // namespace roof
