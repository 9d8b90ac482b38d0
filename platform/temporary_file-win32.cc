#include "platform/temporary_file.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace platform {
namespace {

// The path in the ANSI code page, when every character of it has a place there.
std::optional<std::string> ansi_path(const std::wstring& path) {
  int size = static_cast<int>(path.size());
  BOOL lost = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), size, nullptr, 0, nullptr,
                              &lost);
  if (n <= 0 || lost) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), size, narrow.data(), n, nullptr,
                      nullptr);
  return narrow;
}

}  // namespace

std::optional<std::string> make_temporary_file(const std::string& prefix) {
  wchar_t folder[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  wchar_t name[MAX_PATH];
  if (GetTempFileNameW(folder, utf8_to_wide(prefix).c_str(), 0, name) == 0) return std::nullopt;
  if (std::optional<std::string> path = ansi_path(name)) return path;
  // A folder named in characters the code page lacks (a user's name, say) may still have a short
  // name of ASCII letters.
  wchar_t short_name[MAX_PATH];
  DWORD short_length = GetShortPathNameW(name, short_name, MAX_PATH);
  if (short_length > 0 && short_length < MAX_PATH)
    if (std::optional<std::string> path = ansi_path(short_name)) return path;
  DeleteFileW(name);
  return std::nullopt;
}

}  // namespace platform
