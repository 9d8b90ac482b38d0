/*
 * Runs a worked case in two ways, through the whole of run_row and through the shape's compute
 * alone, and gives the printed columns of each as text that can be compared. The x87 helpers read
 * and change the calling thread's control word, so a precision has to be set before the
 * computation it is meant for. A failed row is recorded as a test failure, but the helper still
 * carries on and returns.
 */
#include "tests/row_precision_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "calc/row_fields.h"
#include "calc/row_inputs.h"
#include "calc/run_rows.h"
#include "calc/shape_table.h"
#include "frame/fixed_field.h"

namespace roof {
namespace {

// The typed values of the case as the fields of a row.
int fields_of(const roof_test::RoofCase& c, std::string_view* fields) {
  // The views point into the strings of `c`, which must outlive them, and `fields` needs room for
  // every typed value.
  int count = static_cast<int>(c.typed.size());
  for (int i = 0; i < count; ++i) fields[i] = c.typed[i];
  return count;
}

// The output of run_row for the case in `format`; a failed row fails the test.
std::string run_row_output(const roof_test::RoofCase& c, Format format) {
  RowOutput out(*find_shape(c.shape), format);
  std::string_view fields[kHeldFields];
  int count = fields_of(c, fields);
  RowError error;
  EXPECT_TRUE(run_row(out, {1, 1}, fields, count, error)) << error.reason;
  return out.text;
}

}  // namespace

unsigned short x87_control_word() {
  unsigned short control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void set_precision_control(unsigned short bits) {
  unsigned short control =
      static_cast<unsigned short>((x87_control_word() & ~kPrecisionBits) | bits);
  asm volatile("fldcw %0" : : "m"(control));
}

const roof_test::RoofCase& precision_case() {
  for (const roof_test::RoofCase& c : roof_test::roof_cases())
    if (c.shape == "CONEFULL" && c.typed == std::vector<std::string>{"29557", "94857", "205"})
      return c;
  throw std::logic_error("the worked examples lack the tall cone");
}

std::vector<std::string> printed_by_run_row(const roof_test::RoofCase& c) {
  std::string line = run_row_output(c, Format::csv);
  // file,line, then each column's printed text and its full value, then the error's two fields.
  std::vector<std::string> fields(1);
  // Empty fields are kept, so that positions hold; stopping at '\r' keeps the line end out of the
  // last one.
  for (char ch : line.substr(0, line.find('\r'))) {
    if (ch == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(ch);
    }
  }
  std::vector<std::string> printed;
  // Two columns make 2 + 4 + 2 = 8 fields, of which 2 and 4 are taken; 6 starts the error's pair
  // and ends the loop.
  for (std::size_t i = 2; i + 2 < fields.size(); i += 2) printed.push_back(fields[i]);
  return printed;
}

std::string report_by_run_row(const roof_test::RoofCase& c) {
  return run_row_output(c, Format::report);
}

std::vector<std::string> printed_by_computation(const roof_test::RoofCase& c) {
  const Shape& shape = *find_shape(c.shape);
  std::string_view fields[kHeldFields];
  int count = fields_of(c, fields);
  Real inputs[kMaxInputs], columns[kMaxColumns];
  RowError error;
  EXPECT_TRUE(read_inputs(shape, fields, count, inputs, error)) << error.reason;
  shape.compute(inputs, columns);
  std::vector<std::string> printed;
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    std::string text;
    append_fixed(text, columns[i].value, shape.columns[i].width, shape.columns[i].decimals);
    // Drops the leading spaces that padding to the column's width can leave.
    printed.push_back(text.substr(text.find_first_not_of(' ')));
  }
  return printed;
}

}  // namespace roof
