#include "platform/extended_precision.h"

namespace platform {

void use_extended_precision() {
  constexpr unsigned short kPrecisionControl = 0x0300;  // bits 8 and 9; both set: 64 bits
  unsigned short control;
  asm volatile("fnstcw %0" : "=m"(control));
  control |= kPrecisionControl;
  asm volatile("fldcw %0" : : "m"(control));
}

}  // namespace platform
