// HTTP's texts read as HTTP reads them: names and tokens compared with ASCII letters in either
// case, every other byte as it is, and values without the blanks around them. The comparison is
// written here rather than taken from Boost.Beast: the iequals of Boost 1.74 reads a byte past the
// end of both texts when their last letters differ in case alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace roof::web {

// True when `a` and `b` are the same bytes but for the case of ASCII letters.
inline bool same_text(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// `text` without the spaces and tabs (HTTP's optional whitespace) at its start and end.
inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace roof::web
