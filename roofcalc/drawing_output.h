// The drawings of ROOFCALC's rows (--format svg): a single row's to the standard output, or one
// file a row in the folder that --out names.
#pragma once

#include <string>

#include "calc/row.h"
#include "calc/shape.h"

namespace roof {

struct DrawingOutput {
  const Shape& shape;
  std::string folder;    // empty: the standard output, for a single row
  bool numbered_inputs;  // several inputs: a file's name starts with the input's number
  std::string held;      // the single row's drawing, written once every row is read
  bool have_row = false;
  std::string error;  // why the drawings cannot be written, or empty
};

// Makes the folder of the drawings where it is missing; false with the reason in `error`.
bool open_drawing_folder(DrawingOutput& out);

// Draws the row whose every column is in `columns`; false, with the reason in `error`, when it
// cannot be written (a second row without a folder, a file that cannot be written).
bool write_drawing(DrawingOutput& out, RowPlace place, const Real* columns);

// Writes the held drawing to the standard output; false when that fails.
bool finish_drawings(DrawingOutput& out);

}  // namespace roof
