// The takeoff of a row as columns of ROOFCALC's csv and json, after the row's printed values.
#pragma once

#include <optional>
#include <string>

#include "calc/shape.h"
#include "calc/takeoff.h"

namespace roof {

// The names of the takeoff columns of `shape`, each after a comma: for each panel run N (its
// blanks as underscores) N_count, N_length (mm), N_material (m2), N_waste (%), then the trims in
// metres: eaves, ridge, verge.
std::string takeoff_column_names(const Shape& shape);

// The number of takeoff columns of `shape`.
int takeoff_column_count(const Shape& shape);

// The takeoff's csv fields, each after a comma; empty fields when there is none. A trim that the
// roof has not (the verge of a full turn, a complete cone's ridge) is 0.
void append_takeoff_csv(std::string& out, const Shape& shape, const std::optional<Takeoff>& t);

// The takeoff's json members, each after a comma, as numbers; null when there is none.
void append_takeoff_json(std::string& out, const Shape& shape, const std::optional<Takeoff>& t);

}  // namespace roof
