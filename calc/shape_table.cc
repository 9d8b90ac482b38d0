/*
 * Holds the list of shapes in menu order and looks a shape up by its dialog program's name, with a
 * linear search that ignores the case of ASCII letters.
 */
#include "calc/shape_table.h"

namespace roof {
namespace {

const Shape* const kShapes[] = {&kCapFullShape, &kCapZoneShape, &kConeFullShape, &kConeCutShape,
                                &kVltFullShape, &kVltZoneShape, &kRingGblShape,  &kRingVltShape};

// Changes a to z only, whatever the locale; other bytes must match exactly.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

int input_count(const Shape& shape) {
  int count = 0;
  // The comparison adds 1 for an input, 0 for a fixed value or a result.
  for (const Column& c : shape.columns) count += c.kind == Column::Kind::input;
  return count;
}

std::span<const Shape* const> all_shapes() {
  return kShapes;
}

const Shape* find_shape(std::string_view name) {
  for (const Shape* shape : kShapes)
    if (same_name(name, shape->name)) return shape;
  return nullptr;
}

}  // namespace roof
