// A file's bytes, as the tests compare them with what a program should have written.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace roof_test {

// Every byte of the file at `path`; "" when there is none.
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace roof_test
