// The x87 precision control: every formula step is carried out with a 64-bit significand.
#pragma once

namespace platform {

// Sets the x87 precision control of this thread to the extended format (64-bit significand).
// Windows starts a process, and each thread it makes itself, at 53 bits, which would round every
// long double step as a double.
void use_extended_precision();

}  // namespace platform
