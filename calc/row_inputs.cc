/*
 * Walks the shape's columns in prompt order, passes over those that are not inputs and takes one
 * field for each input. The first fault ends the walk, so after a false return `inputs` may be
 * only partly filled.
 */
#include "calc/row_inputs.h"

#include "calc/field_value.h"

namespace roof {
namespace {

bool fail(RowError& error, int column, const char* symbol, const char* why, const char* code) {
  error.column = column;
  error.reason.assign(symbol);
  error.reason.append(" ");
  error.reason.append(why);
  error.code.assign(code);
  return false;
}

}  // namespace

bool read_inputs(const Shape& shape, const std::string_view* fields, int count, Real* inputs,
                 RowError& error) {
  int index = 0;
  for (const Column& column : shape.columns) {
    if (column.kind != Column::Kind::input) continue;
    int number = index + 1;
    if (index >= count) return fail(error, number, column.symbol, "is missing", "missing");
    FieldValue field = read_field_value(fields[index]);
    if (field.failure != nullptr)
      return fail(error, number, column.symbol, field.failure, field.code);
    // Stored before the checks because the shape's refusal gets the value through `inputs`, beside
    // those accepted earlier.
    inputs[index] = field.value;
    // Written as a negation so that a NaN is refused too.
    if (!(field.value.value > 0))
      return fail(error, number, column.symbol, "must be greater than 0", "not_positive");
    InputRefusal refused = shape.refusal(index, inputs);
    if (refused.reason != nullptr)
      return fail(error, number, column.symbol, refused.reason, refused.code);
    ++index;
  }
  // Only the number of fields matters here: 6 fields for 3 inputs give column 4, the first surplus
  // one.
  if (count > index) {
    error.column = index + 1;
    error.reason =
        "more values than the " + std::to_string(index) + " of " + std::string(shape.name);
    error.code = "too_many_values";
    return false;
  }
  return true;
}

}  // namespace roof
