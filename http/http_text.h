// HTTP's texts read as HTTP reads them: names and tokens compared with ASCII letters in either
// case, every other byte as it is, values without the blanks around them, a request's target
// split into its path and query, and the hexadecimal digits of an escape, a chunk's size or a key.
// The comparison is written here rather than taken from Boost.Beast: the iequals of Boost 1.74
// reads a byte past the end of both texts when their last letters differ in case alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace roof::http {

// True when `a` and `b` are the same bytes but for the case of ASCII letters.
inline bool same_text(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// A request's target as its path and its query: "/api/estimates?q=x" is "/api/estimates" and
// "q=x"; a target without a '?' has an empty query.
struct Target {
  std::string_view path, query;
};
inline Target split_target(std::string_view target) {
  std::size_t mark = target.find('?');
  if (mark == std::string_view::npos) return {target, {}};
  return {target.substr(0, mark), target.substr(mark + 1)};
}

// The value of the hexadecimal digit `c`, of either case, or -1 when it is none.
inline int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `text` without the spaces and tabs (HTTP's optional whitespace) at its start and end.
inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace roof::http
