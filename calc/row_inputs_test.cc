/*
 * Runs a table of rows through split_fields and read_inputs and compares the verdict, column,
 * reason and code of each. Both steps are covered together, since the split decides how many
 * fields the reading sees: "3000,1200," has an empty third field that reads as 0, while
 * "3000,1200" has two fields and its third input is missing.
 */
#include "calc/row_inputs.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/row_fields.h"
#include "calc/shape_table.h"

namespace roof {
namespace {

// One row and its expected outcome. Column 0 marks an accepted row, whose reason and code are
// null; otherwise the column counts typed fields from 1.
struct Case {
  const Shape& shape;
  const char* row;
  int column;          // 0: accepted
  const char* reason;  // of a refused row
  const char* code;    // of its reason
};

// The refusals of the dialog programs, each where its dialog would ask again, and the fields that
// a row has too few or too many of.
TEST(RowInputs, RefusedWhereTheDialogAsksAgain) {
  // Limits are tried from both sides: for R = 1000 a height of 100 is refused and 100.0001
  // accepted, and R2 equal to R1 is refused like a larger one. Where a row has several faults, the
  // leftmost is expected: "abc,0,90" reports column 1, though the 0 in column 2 would be refused
  // as well.
  const Case cases[] = {
      {kConeFullShape, "3000,1200,90", 0, nullptr, nullptr},
      {kConeFullShape, "0,1200,90", 1, "R must be greater than 0", "not_positive"},
      {kConeFullShape, "3000,-5,90", 2, "H must be greater than 0", "not_positive"},
      {kConeFullShape, "3000,1200,1E-50", 3, "A must be greater than 0",
       "not_positive"},  // 0 as a 32-bit real
      {kConeFullShape, "3000,1200,", 3, "A must be greater than 0", "not_positive"},  // empty: 0
      {kConeFullShape, "1000,100,360", 2, "H must exceed 0.1 R", "h_too_low"},
      {kConeFullShape, "1000,100.0001,360", 0, nullptr, nullptr},
      {kConeFullShape, "3000,300,360", 2, "H must exceed 0.1 R",
       "h_too_low"},  // 0.1 as held is above 0.1
      {kConeCutShape, "2500,500,1000,90", 0, nullptr, nullptr},
      {kConeCutShape, "1000,1000,500,90", 2, "R2 must be below R1", "r2_not_below_r1"},
      {kConeCutShape, "1000,3000,500,90", 2, "R2 must be below R1", "r2_not_below_r1"},
      {kRingVltShape, "6000,6000,3000,1500,.05,45", 2, "Rcnt must be below Rout",
       "rcnt_not_below_rout"},
      {kRingVltShape, "9000,6000,12000,1500,.05,45", 0, nullptr, nullptr},  // Rint may lie anywhere
      {kRingGblShape, "5000,6000,3000,1500,1000,45", 2, "Rcnt must be below Rout",
       "rcnt_not_below_rout"},
      {kRingGblShape, "9000,6000,6000,1500,1000,45", 3, "Rint must be below Rcnt",
       "rint_not_below_rcnt"},
      {kRingGblShape, "9000,6000,3000,1500,1000,45", 0, nullptr, nullptr},
      {kVltZoneShape, "5000,6000,1000,10000,3000", 0, nullptr,
       nullptr},  // no check between the values
      {kCapZoneShape, "1000,3000,500,90", 0, nullptr, nullptr},
      // The first fault in the row counts.
      {kConeFullShape, "abc,0,90", 1, "R is not a number (F6103)", "F6103"},
      {kConeFullShape, "3000,..5,90", 2, "H is not a number: two points before a digit (F6102)",
       "F6102"},
      {kConeFullShape, "3000,1200,1E39", 3, "A is beyond the largest 32-bit real (F6104)", "F6104"},
      {kConeFullShape, "3000,1200", 3, "A is missing", "missing"},
      {kConeFullShape, "", 1, "R is missing", "missing"},
      {kConeFullShape, "3000,1200,90,1", 4, "more values than the 3 of CONEFULL",
       "too_many_values"},
      {kCapFullShape, "5000 1000 0.05 90 1 2", 5, "more values than the 4 of CAPFULL",
       "too_many_values"},
      {kConeFullShape, "3000,00000000017,90", 2, "H is longer than 10 columns", "too_many_columns"},
  };
  for (const Case& c : cases) {
    // One place more than the longest row of inputs; split_fields still returns the full count
    // when a row has more fields than that.
    std::string_view fields[kMaxInputs + 1];
    int count = split_fields(c.row, fields, kMaxInputs + 1);
    Real inputs[kMaxInputs];
    // Fresh for each case, so that an error left by the row before cannot satisfy the checks
    // below.
    RowError error;
    bool accepted = read_inputs(c.shape, fields, count, inputs, error);
    SCOPED_TRACE(std::string(c.shape.name) + " \"" + c.row + "\"");
    EXPECT_EQ(accepted, c.column == 0);
    // An accepted row must skip these comparisons: its expected reason and code are null pointers,
    // which a std::string cannot be compared with.
    if (c.column != 0) {
      EXPECT_EQ(error.column, c.column);
      EXPECT_EQ(error.reason, c.reason);
      EXPECT_EQ(error.code, c.code);
    }
  }
}

}  // namespace
}  // namespace roof
