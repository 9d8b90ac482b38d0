// The values of one computed row, by the symbols of its shape's columns, and their labels as the
// report names (the columns' names) and prints them.
#pragma once

#include <string>

#include "calc/shape.h"

namespace roof::draw {

// A value of the row, labelled by its column's name, and its unit.
struct Named {
  const char* symbol;
  const char* unit;  // as the report writes it after the value: "mm", "度", "deg.", or ""
};

struct RoofValues {
  const Shape& shape;
  const Real* columns;  // every column of the shape, in its order

  // The value of the column `symbol` (which the shape has).
  double operator[](const char* symbol) const;
  // False when the report prints the value as its overflow fill.
  bool printable(const char* symbol) const;
  // The label: "高さ: 1000.000 mm".
  std::string label(const Named& value) const;
};

}  // namespace roof::draw
