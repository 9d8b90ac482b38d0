// The unit tests' main on Windows. Files open in binary mode: a death test reads the error stream
// of the process that died from a file, and its CR LF line ends must reach the expected texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  *__p__fmode() = _O_BINARY;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
