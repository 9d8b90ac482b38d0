// The menu choice: the number the user typed at the menu prompt.
#pragma once

#include <cstdint>
#include <string_view>

namespace menu {

// Converts a typed menu line to the choice: leading blanks and tabs skipped, an optional sign,
// decimal digits up to the first other character (none: 0). The digits build a 32-bit value that
// wraps on overflow; the low 16 bits of the signed result, read as signed, are the choice.
std::int16_t menu_choice(std::string_view line);

}  // namespace menu
