// Lengths in whole micrometres: a value as the report prints it, or one computed to 0.1 mm.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>

#include "calc/shape.h"
#include "frame/real.h"

namespace roof {

// The printed value of x in its Fw.3 field in thousandths, exactly as the digits read: micrometres
// for a length in mm. Empty when the field holds its overflow fill.
std::optional<long long> printed_thousandths(Real x, int width);

// The printed values of the columns `indices` of a computed row (`values` in column order) in
// thousandths, into `out` in the order of `indices`; false when one does not fit its field or is
// not above 0, for then it covers no roof.
bool printed_positive(std::span<const Column> columns, const Real* values,
                      std::initializer_list<int> indices, long long* out);

// A length in mm computed in double precision, shown to 0.1 mm, in micrometres.
long long tenth_mm_micrometres(double mm);

// A length in mm given by a user, to the micrometre.
long long micrometres(double mm);

}  // namespace roof
