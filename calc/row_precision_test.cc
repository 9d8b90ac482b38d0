// A row computed on a thread whose x87 runs at a 53-bit significand, as Windows starts the threads
// that it makes itself: the row prints what the dialog program prints, whatever thread runs it.
#include <gtest/gtest.h>

#include "tests/row_precision_fixture.h"

namespace roof {
namespace {

// Each test leaves the thread's control word as it found it, for the tests after it.
class RowPrecision : public testing::Test {
 protected:
  void SetUp() override { saved_ = x87_control_word(); }
  void TearDown() override { asm volatile("fldcw %0" : : "m"(saved_)); }

 private:
  unsigned short saved_ = 0;
};

// The cone's steps at 53 bits print another area: the row tells the two precisions apart.
TEST_F(RowPrecision, TheConesStepsAtFiftyThreeBitsPrintAnotherArea) {
  const roof_test::RoofCase& c = precision_case();
  set_precision_control(kSixtyFourBits);
  EXPECT_EQ(printed_by_computation(c), c.printed);
  set_precision_control(kFiftyThreeBits);
  std::vector<std::string> printed = printed_by_computation(c);
  EXPECT_EQ(printed.back(), "5253.545");
  EXPECT_NE(printed, c.printed);
}

TEST_F(RowPrecision, RowOnAFiftyThreeBitThreadPrintsTheDialogProgramsValues) {
  const roof_test::RoofCase& c = precision_case();
  set_precision_control(kSixtyFourBits);
  std::string report = report_by_run_row(c);
  set_precision_control(kFiftyThreeBits);
  EXPECT_EQ(printed_by_run_row(c), c.printed);
  set_precision_control(kFiftyThreeBits);
  EXPECT_EQ(report_by_run_row(c), report);
  EXPECT_EQ(x87_control_word() & kPrecisionBits, kSixtyFourBits);
}

}  // namespace
}  // namespace roof
