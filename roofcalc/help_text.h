// The help of ROOFCALC: its usage, and the shapes with their values, units and meanings.
#pragma once

#include <string>

namespace roof {

inline constexpr const char* kUsage =
    "Usage: ROOFCALC SHAPE [--format report|csv|json|svg] [--out DIR] [FILE...]\n";

// Appends the whole help text.
void append_help(std::string& out);

// Appends one line naming every shape.
void append_shape_names(std::string& out);

}  // namespace roof
