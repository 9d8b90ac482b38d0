#include "calc/row_fault.h"

#include <gtest/gtest.h>

#include "frame/record_format.h"

namespace roof {
namespace {

// A fault ends only the work it happened in; the next work starts clean.
TEST(RowFault, AFaultEndsTheRowAndTheNextRowGoesOn) {
  set_program_name("ROOFCALC");
  catch_failures_per_row();
  Real big{1e30f}, minus{-1.0f}, two{2.0f};
  RowError error;
  EXPECT_FALSE(without_fault([&] { store(203, big * big); }, error));
  EXPECT_EQ(error.column, 0);
  EXPECT_EQ(error.reason, "M6104: MATH - floating-point error: overflow (statement 203)");
  EXPECT_EQ(error.code, "M6104");
  EXPECT_EQ(error.statement, 203);
  EXPECT_EQ(error.function, "");
  EXPECT_FALSE(without_fault([&] { store(202, sqrt(minus)); }, error));
  EXPECT_EQ(error.reason, "M6201: MATH - sqrt: DOMAIN error (statement 202)");
  EXPECT_EQ(error.code, "M6201");
  EXPECT_EQ(error.statement, 202);
  EXPECT_EQ(error.function, "sqrt");
  Real four;
  EXPECT_TRUE(without_fault([&] { four = store(201, two * two); }, error));
  EXPECT_EQ(four.value, 4.0f);
  set_failure_hook(nullptr);
}

// Flags raised outside any step, as by reading a value beyond the range of a double, do not
// count against the next row.
TEST(RowFault, FlagsRaisedBeforeTheRowDoNotCount) {
  catch_failures_per_row();
  volatile double huge = 1e308;
  volatile double overflowed = huge * 10;
  (void)overflowed;
  RowError error;
  Real two{2.0f};
  EXPECT_TRUE(without_fault([&] { store(201, two * two); }, error)) << error.reason;
  set_failure_hook(nullptr);
}

}  // namespace
}  // namespace roof
