// The worked examples of the eight programs, one table for the dialog programs and ROOFCALC: the
// values as typed, in the order of the prompts, and every value as the report prints it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roof_test {

// The printed values of a shape in ROOFCALC's column order: the inputs with the fixed values
// where the dialog sets them, then the results in the order of the report.
struct ShapeColumns {
  std::string shape;
  std::vector<std::string> columns;
  std::vector<std::pair<int, int>> fields;  // the report's Fw.d of each column
  int inputs;                               // how many of the columns are typed
};

struct RoofCase {
  std::string shape;
  std::vector<std::string> typed;    // the values as typed, one a prompt
  std::vector<std::string> printed;  // every column as the report prints it, without its blanks
};

const std::vector<ShapeColumns>& shape_columns();
const ShapeColumns& columns_of(const std::string& shape);
const std::vector<RoofCase>& roof_cases();

// The lines the dialog program reads for the case: the values, the print question answered for
// the printer, the pause before the report and the end pause.
std::string dialog_input(const RoofCase& c);

// The case as a row of ROOFCALC: the values separated by `separator`.
std::string row_of(const RoofCase& c, const std::string& separator = ", ");

}  // namespace roof_test
