#include "frame/real.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "frame/record_format.h"

namespace roof {
namespace {

TEST(Real, StepIsEvaluatedExtendedAndRoundedOnStore) {
  // 16777217 is not a 32-bit value; in extended precision the sum is exact until it is stored.
  Real big{16777216.0f}, one{1.0f};
  Real r = store(1, (big + one) - big);
  EXPECT_EQ(r.value, 1.0f);
  Real s = store(2, big + one);
  EXPECT_EQ(store(3, s - big).value, 0.0f);
  // The product of two large 32-bit values is far beyond 32 bits but fine while extended.
  Real m{FLT_MAX};
  EXPECT_EQ(store(4, (m * m) / m).value, FLT_MAX);
}

TEST(Real, UnderflowPassesSilently) {
  Real tiny{1e-30f};
  EXPECT_EQ(store(1, tiny * tiny).value, 0.0f);
  EXPECT_GT(store(2, tiny * Real{1e-10f}).value, 0.0f);  // a denormal
}

using RealDeathTest = ::testing::Test;

TEST(RealDeathTest, FaultsEndTheProgramAtTheirStep) {
  set_program_name("TESTPROG");
  Real big{1e30f}, zero{0.0f}, one{1.0f};
  EXPECT_EXIT(store(203, big * big), ::testing::ExitedWithCode(132),
              "\r\nTESTPROG\\(203\\) : run-time error M6104: MATH\r\n- floating-point error: "
              "overflow\r\n");
  EXPECT_EXIT(
      store(204, one / zero), ::testing::ExitedWithCode(131),
      "TESTPROG\\(204\\) : run-time error M6103: MATH\r\n- floating-point error: divide by 0");
  EXPECT_EXIT(store(205, zero / zero), ::testing::ExitedWithCode(129),
              "TESTPROG\\(205\\) : run-time error M6101: MATH\r\n- floating-point error: invalid");
  // The fault is reported at the step that raised it, not at a later one.
  EXPECT_EXIT(
      {
        Real ok = store(10, one + one);
        Real bad = store(11, big * big * ok);
        store(12, bad - bad);
      },
      ::testing::ExitedWithCode(132), "TESTPROG\\(11\\)");
}

TEST(RealDeathTest, FunctionDomainErrors) {
  set_program_name("TESTPROG");
  Real minus{-1.0f}, two{2.0f}, huge{1e30f};
  EXPECT_EXIT(store(7, sqrt(minus)), ::testing::ExitedWithCode(1),
              "\r\nTESTPROG\\(7\\) : run-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n");
  EXPECT_EXIT(store(8, asin(two)), ::testing::ExitedWithCode(1), "M6201: MATH\r\n- asin: DOMAIN");
  EXPECT_EXIT(store(9, sin(huge)), ::testing::ExitedWithCode(1), "M6205: MATH\r\n- sin: TLOSS");
}

TEST(Real, FunctionsInTheirDomain) {
  Real one{1.0f}, four{4.0f};
  EXPECT_EQ(store(1, sqrt(four)).value, 2.0f);
  EXPECT_EQ(store(2, asin(one) * 2).value, static_cast<float>(3.14159265358979323846L));
  EXPECT_EQ(store(3, aint(Real{-2.75f})).value, -2.0f);
  EXPECT_EQ(store(4, sqrt(Real{-0.0f})).value, 0.0f);
}

}  // namespace
}  // namespace roof
