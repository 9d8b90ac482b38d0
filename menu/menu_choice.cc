/*
 * Parses the line in one forward pass with a shared index, so a missing sign or digit leaves the
 * defaults, positive and 0.
 */
#include "menu/menu_choice.h"

namespace menu {

std::int16_t menu_choice(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  bool negative = false;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
  // Unsigned arithmetic gives the wrap on overflow without undefined behaviour.
  std::uint32_t value = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint32_t>(line[at] - '0');
  }
  // Negated before narrowing: "-65527" becomes 0xFFFF0009, whose low 16 bits are 9.
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace menu
