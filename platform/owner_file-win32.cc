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

void keep_to_owner(const std::string& path, bool make_when_missing) {
  // A file that exists keeps its access list, which its owner or the folder gave it.
  if (!make_when_missing) return;
  std::wstring descriptor = user_alone_descriptor();
  PSECURITY_DESCRIPTOR security = nullptr;
  if (descriptor.empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                descriptor.c_str(), SDDL_REVISION_1, &security, nullptr))
    return;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  HANDLE handle = CreateFileW(utf8_to_wide(path).c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  LocalFree(security);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

}  // namespace platform
