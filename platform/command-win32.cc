#include "platform/command.h"

#include <windows.h>

#include <string>

#include "platform/command_interpreter.h"
#include "platform/encoding.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// While a started program runs, Ctrl-C and Ctrl-Break end only that program: this process lets
// the keyboard's interrupt pass. A handler rather than ignoring the events, which the started
// program would inherit.
BOOL WINAPI let_interrupt_pass(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// The standard streams go to the started program as they are.
void inherit_standard_streams(STARTUPINFOW& start) {
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError}) {
    if (h != nullptr && h != INVALID_HANDLE_VALUE)
      SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
}

// Starts `application` with `command_line` and waits until it has ended.
void spawn_and_wait(const std::wstring& application, std::wstring command_line) {
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  inherit_standard_streams(start);
  PROCESS_INFORMATION started = {};
  SetConsoleCtrlHandler(let_interrupt_pass, TRUE);
  if (CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     nullptr, &start, &started)) {
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hProcess);
  }
  SetConsoleCtrlHandler(let_interrupt_pass, FALSE);
}

}  // namespace

std::wstring command_interpreter() {
  const wchar_t* comspec = _wgetenv(L"COMSPEC");
  if (comspec != nullptr && comspec[0] != L'\0') return comspec;
  wchar_t system[MAX_PATH];
  UINT n = GetSystemDirectoryW(system, MAX_PATH);
  return std::wstring(system, n < MAX_PATH ? n : 0) + L"\\cmd.exe";
}

void run_command(const char* line) {
  std::wstring typed = console_text_to_wide(line, console_encoding() == Encoding::utf8);
  spawn_and_wait(command_interpreter(), L"cmd.exe /c " + typed);
}

void run_program(const char* file) {
  // A full path: only the current directory is looked in, never the search path or this
  // program's own folder.
  wchar_t here[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, here);
  if (n == 0 || n >= MAX_PATH) return;
  std::wstring name = utf8_to_wide(file);
  std::wstring path(here, n);
  if (path.back() != L'\\') path += L'\\';
  spawn_and_wait(path + name, name);
}

}  // namespace platform
