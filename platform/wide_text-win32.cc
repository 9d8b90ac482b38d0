/*
 * Converts between UTF-8 and UTF-16 by calling the system twice, once to measure and once to fill;
 * Shift JIS passes through UTF-8 on its way to UTF-16.
 */
#include "platform/wide_text.h"

#include <windows.h>

#include "platform/encoding.h"

namespace platform {

std::wstring utf8_to_wide(std::string_view utf8) {
  // The system call rejects a length of zero, so empty text returns before it.
  if (utf8.empty()) return {};
  int size = static_cast<int>(utf8.size());
  // The explicit size means no terminator is needed or counted: the three bytes of U+5186 give n =
  // 1.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string wide_to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  int size = static_cast<int>(wide.size());
  // For CP_UTF8 the last two arguments must be null, or the call fails.
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::wstring console_text_to_wide(std::string_view text, bool is_utf8) {
  return utf8_to_wide(is_utf8 ? std::string(text) : utf8_of(text));
}

std::string system_message(unsigned long code) {
  wchar_t* text = nullptr;
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // When no message is found, text stays null and size 0, so the result falls back to "error " and
  // the number. The copy is made before LocalFree releases the system's buffer.
  std::wstring message(text != nullptr ? text : L"", size);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(code) : wide_to_utf8(message);
}

}  // namespace platform
