// Process start leaves the x87 at a 64-bit significand, whatever precision the system started it
// with: a step whose result differs between 53 and 64 bits shows which one is in effect.
#include "platform/extended_precision.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace platform {
namespace {

void set_precision_control(unsigned short bits) {
  unsigned short control;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<unsigned short>((control & ~0x0300) | bits);
  asm volatile("fldcw %0" : : "m"(control));
}

// (1 + 2^-60) - 1: 2^-60 with a 64-bit significand, 0 when the sum is rounded to 53 bits.
long double small_part_kept() {
  volatile long double one = 1, tiny = 0x1p-60L;
  volatile long double sum = one + tiny;
  return sum - one;
}

TEST(ExtendedPrecision, ProcessStartSetsSixtyFourBitsAfterAFiftyThreeBitStart) {
  set_precision_control(0x0200);  // 53 bits, as Windows starts a process
  EXPECT_EQ(small_part_kept(), 0.0L);
  init_process();
  EXPECT_EQ(small_part_kept(), 0x1p-60L);
}

}  // namespace
}  // namespace platform
