// The lines of an input file or of the standard input, read in large blocks.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace roof {

struct LineReader {
  std::FILE* file;
  std::vector<char> buffer = std::vector<char>(1 << 16);
  std::size_t begin = 0, end = 0;  // the bytes not yet taken
  bool at_end = false;             // nothing more to read from the file
  bool failed = false;             // a read failed
};

// The next line in `line`, without its line end (LF or CR LF); a last line without a line end
// still counts. False at the end of the input or after a failed read. The line stays valid until
// the next call.
bool next_line(LineReader& reader, std::string_view& line);

}  // namespace roof
