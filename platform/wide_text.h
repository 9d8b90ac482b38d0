// Text for Windows' wide-character interfaces: UTF-16 from and to UTF-8, and from the programs'
// Shift JIS by the suite's own code page 932 tables.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring utf8_to_wide(std::string_view utf8);
std::string wide_to_utf8(std::wstring_view wide);

// Shift JIS (or, when `is_utf8`, UTF-8) bytes as UTF-16.
std::wstring console_text_to_wide(std::string_view text, bool is_utf8);

// The system's message for the error `code` (of GetLastError), in UTF-8.
std::string system_message(unsigned long code);

}  // namespace platform
