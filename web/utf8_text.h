// The suite's Shift JIS text as the browser reads it.
#pragma once

#include <string>
#include <string_view>

namespace roof::web {

// The UTF-8 form of Shift JIS bytes, by code page 932 as the console converts it.
std::string utf8_of(std::string_view sjis);

}  // namespace roof::web
