// The pieces of an SVG document as text: numbers, escaped text, elements.
#pragma once

#include <string>
#include <string_view>

namespace roof::draw {

// A coordinate with at most `decimals` decimals, without trailing zeros ("12.5", "-3", "0").
std::string number(double v, int decimals = 3);

// `text` with the characters that XML reserves escaped.
std::string escaped(std::string_view text);

}  // namespace roof::draw
