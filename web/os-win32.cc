#include "web/os.h"

#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <objbase.h>
#include <sddl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/wide_text.h"

namespace roof::web {
namespace {

std::function<void()> stop_server;
std::atomic_flag stopping;  // set by the first event: a second Ctrl-C finds the server ending

// Ctrl-C, Ctrl-Break, the console window's closing, the user's logging off and the system's
// shutting down, as Windows reports them to a console program on a thread of its own.
BOOL WINAPI on_console_event(DWORD event) {
  if (!stopping.test_and_set()) stop_server();
  // After a close, log-off or shutdown event Windows ends the process as soon as this returns:
  // wait here, so that the server's end runs through and the process ends by its own exit.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void stop_on_signals(std::function<void()> stop) {
  stop_server = std::move(stop);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

std::string machine_name() {
  // The DNS host name, as a browser on this machine would be given it, not the NetBIOS name that
  // is cut to fifteen characters.
  char name[256] = {};
  DWORD size = sizeof name;
  return GetComputerNameExA(ComputerNameDnsHostname, name, &size) ? std::string(name, size)
                                                                  : std::string();
}

std::string open_browser(const std::string& url) {
  // The shell may hand the URL to a handler that needs COM on the calling thread.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring wide(url.begin(), url.end());  // the server's own address: ASCII alone
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) CoUninitialize();
  return result > 32 ? "" : "ShellExecuteW failed with " + std::to_string(result);
}

}  // namespace roof::web

namespace roof::web {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  // The narrow arguments are in the ANSI code page, which may not hold a folder's name.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(platform::wide_to_utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string user_data_folder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || local[0] == L'\0') return "";
  return platform::wide_to_utf8(local) + "\\roof-suite";
}

const char* path_separators() {
  return "\\/";
}

std::string make_private_folder(const std::string& path) {
  // Made with the access list it inherits: the user's own folder lets in the user alone. A folder
  // above that cannot be made (a drive, a share) is told by the last one's failure.
  std::wstring wide = platform::utf8_to_wide(path);
  DWORD error = 0;
  for (std::size_t end = wide.find_first_of(L"\\/", 1);;
       end = wide.find_first_of(L"\\/", end + 1)) {
    std::wstring folder = wide.substr(0, end);
    error = CreateDirectoryW(folder.c_str(), nullptr) ? 0 : GetLastError();
    if (end == std::wstring::npos) break;
  }
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
  return path + ": " +
         (error != 0 && error != ERROR_ALREADY_EXISTS ? platform::system_message(error)
                                                      : "not a folder");
}

PrivateFile read_private_file(const std::string& path) {
  // Windows keeps who may read a file in its access list, which create_private_file sets.
  PrivateFile file;
  HANDLE handle = CreateFileW(platform::utf8_to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // A folder missing on the way is a missing file too, as ENOENT says on POSIX.
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    file.state = missing ? PrivateFile::missing : PrivateFile::unreadable;
    file.error = platform::system_message(error);
    return file;
  }
  file.state = PrivateFile::read;
  char block[4096];
  DWORD n = 0;
  while (file.content.size() < 65536 && ReadFile(handle, block, sizeof block, &n, nullptr) && n > 0)
    file.content.append(block, n);
  CloseHandle(handle);
  return file;
}

std::string system_random(std::size_t count) {
  std::string bytes(count, '\0');
  NTSTATUS status = BCryptGenRandom(nullptr, reinterpret_cast<unsigned char*>(bytes.data()),
                                    static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return status == 0 ? bytes : "";
}

}  // namespace roof::web
