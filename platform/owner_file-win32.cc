#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include "platform/owner_file.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// An access list that lets in the user who runs the program and nobody else, not inherited from
// the folder: L"D:P(A;;FA;;;SID)". Empty when the user's SID cannot be had.
std::wstring user_alone_descriptor() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  char buffer[256];
  DWORD size = 0;
  std::wstring descriptor;
  wchar_t* sid = nullptr;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
    descriptor = std::wstring(L"D:P(A;;FA;;;") + sid + L")";
    LocalFree(sid);
  }
  CloseHandle(token);
  return descriptor;
}

}  // namespace

std::string create_private_file(const std::string& path, const std::string& content) {
  std::wstring descriptor = user_alone_descriptor();
  PSECURITY_DESCRIPTOR security = nullptr;
  if (descriptor.empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                descriptor.c_str(), SDDL_REVISION_1, &security, nullptr))
    return "cannot make an access list of this user alone: " + system_message(GetLastError());
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  std::wstring wide = utf8_to_wide(path);
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  LocalFree(security);
  if (handle == INVALID_HANDLE_VALUE) return system_message(error);
  DWORD written = 0;
  bool whole =
      WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
      written == content.size() && FlushFileBuffers(handle);
  error = whole ? 0 : GetLastError();
  CloseHandle(handle);
  if (whole) return "";
  DeleteFileW(wide.c_str());
  return system_message(error);
}

void keep_to_owner(const std::string& path, bool make_when_missing) {
  // A file that exists keeps its access list, which its owner or the folder gave it.
  if (make_when_missing) create_private_file(path, "");
}

}  // namespace platform
