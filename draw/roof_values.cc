/*
 * Finds a computed row's values by column symbol and formats them for the drawing. One linear
 * search over the shape's columns yields an index that also serves the value array, so both must
 * keep the same order. Printability is judged on the very text that a label would carry.
 */
#include "draw/roof_values.h"

#include <cstring>
#include <stdexcept>

#include "calc/value_text.h"
#include "platform/encoding.h"

namespace roof::draw {
namespace {

// Symbols are compared by content, not by pointer; an unknown one throws std::logic_error.
int index_of(const Shape& shape, const char* symbol) {
  for (std::size_t i = 0; i < shape.columns.size(); ++i)
    if (std::strcmp(shape.columns[i].symbol, symbol) == 0) return static_cast<int>(i);
  throw std::logic_error(std::string("no column ") + symbol + " in " + shape.name);
}

std::string printed(const RoofValues& v, const char* symbol) {
  const Column& c = v.shape.columns[index_of(v.shape, symbol)];
  std::string text;
  append_printed(text, v.columns[index_of(v.shape, symbol)], c.width, c.decimals);
  return text;
}

}  // namespace

double RoofValues::operator[](const char* symbol) const {
  return columns[index_of(shape, symbol)].value;
}

bool RoofValues::printable(const char* symbol) const {
  return printed(*this, symbol).find('*') == std::string::npos;
}

std::string RoofValues::label(const Named& value) const {
  const Column& c = shape.columns[index_of(shape, value.symbol)];
  std::string text = platform::utf8_of(c.name) + ": " + printed(*this, value.symbol);
  // An empty unit adds nothing, not even the separating blank.
  if (*value.unit != '\0') text.append(" ").append(value.unit);
  return text;
}

}  // namespace roof::draw
