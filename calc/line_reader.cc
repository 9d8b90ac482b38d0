#include "calc/line_reader.h"

#include <cstring>

namespace roof {
namespace {

// Moves the untaken bytes to the front, makes room and reads more; false when nothing came.
bool fill(LineReader& r) {
  std::size_t kept = r.end - r.begin;
  if (r.begin > 0) std::memmove(r.buffer.data(), r.buffer.data() + r.begin, kept);
  r.begin = 0;
  r.end = kept;
  if (r.end == r.buffer.size()) r.buffer.resize(r.buffer.size() * 2);  // a very long line
  std::size_t got = std::fread(r.buffer.data() + r.end, 1, r.buffer.size() - r.end, r.file);
  r.end += got;
  if (got == 0) {
    r.at_end = true;
    r.failed = std::ferror(r.file) != 0;
  }
  return got > 0;
}

std::string_view without_cr(const char* data, std::size_t size) {
  if (size > 0 && data[size - 1] == '\r') --size;
  return {data, size};
}

}  // namespace

bool next_line(LineReader& r, std::string_view& line) {
  std::size_t searched = r.begin;  // the bytes before this hold no line end
  for (;;) {
    const void* lf = std::memchr(r.buffer.data() + searched, '\n', r.end - searched);
    if (lf != nullptr) {
      const char* start = r.buffer.data() + r.begin;
      std::size_t size = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      r.begin += size + 1;
      line = without_cr(start, size);
      return true;
    }
    std::size_t pending = r.end - r.begin;
    if (r.at_end || !fill(r)) {
      if (r.failed || pending == 0) return false;
      line = without_cr(r.buffer.data() + r.begin, pending);
      r.begin = r.end;
      return true;
    }
    searched = pending;  // fill has moved the pending bytes to the front
  }
}

}  // namespace roof
