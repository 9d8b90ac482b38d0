/*
 * Appends numbers to a caller's string and tells whether a column's last text can be used again.
 */
#include "calc/value_text.h"

#include <charconv>
#include <cstring>

#include "frame/fixed_field.h"

namespace roof {

void append_number(std::string& out, long n) {
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

void append_printed(std::string& out, Real x, int width, int decimals) {
  std::size_t start = out.size();
  append_fixed(out, x.value, width, decimals);
  // Searches from start, so blanks already in out stay: an F10.3 field "  5253.545" loses its two.
  std::size_t text = out.find_first_not_of(' ', start);
  out.erase(start, text - start);
}

void append_shortest(std::string& out, Real x) {
  char text[32];
  std::to_chars_result r = std::to_chars(text, text + sizeof text, x.value);
  out.append(text, r.ptr);
}

bool holds_text_of(ValueText& last, Real x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x.value, sizeof bits);
  // Compares bits, so 0 and -0 are different values.
  if (last.known && last.bits == bits) return true;
  last.known = true;
  last.bits = bits;
  last.text.clear();
  return false;
}

}  // namespace roof
