// The typed values of an input row, read and checked as the dialog program reads and checks them.
#pragma once

#include <string_view>

#include "calc/row.h"
#include "calc/shape.h"

namespace roof {

// Reads the inputs of `shape` from the `count` fields of a row (at most kMaxInputs + 1 of them
// at hand), in order: each by the dialog's field rules, then refused as the dialog refuses it (0
// or less, or the shape's own check). True with every input in `inputs`; false with the first
// fault in `error`, a missing or surplus field included.
bool read_inputs(const Shape& shape, const std::string_view* fields, int count, Real* inputs,
                 RowError& error);

}  // namespace roof
