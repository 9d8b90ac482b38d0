#include "platform/printer_stream.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/command_interpreter.h"
#include "platform/gdi_printer.h"
#include "platform/printer_stream_os.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// The pipe to a printer command holds this many bytes; a write never asks for more room than is
// free, so it never blocks on a command that has ended without reading.
constexpr DWORD kPipeBytes = 1 << 16;

// How long a write waits for room in the pipe before it looks again whether the command has ended.
constexpr DWORD kRoomWaitMs = 100;

// The stream keeps its handles in the int fields: Windows handles are 32-bit values on every
// version, which HandleToLong and LongToHandle carry.
HANDLE handle_of(long value) {
  return LongToHandle(value);
}
int value_of(HANDLE handle) {
  return static_cast<int>(HandleToLong(handle));
}

// The errno value that tells the failure report what happened.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

int open_path(PrinterStream& printer, const char* path) {
  // Appending: every write lands at the end, also when another program writes to the same file.
  HANDLE file = CreateFileW(utf8_to_wide(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return errno_of(GetLastError());
  printer.fd = value_of(file);
  return 0;
}

int open_command(PrinterStream& printer, const char* command) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE read_end, write_end;
  if (!CreatePipe(&read_end, &write_end, &inheritable, kPipeBytes)) return errno_of(GetLastError());
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = read_end;
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring line = L"cmd.exe /c " + utf8_to_wide(command);
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(command_interpreter().c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &start, &started)) {
    int err = errno_of(GetLastError());
    CloseHandle(read_end);
    CloseHandle(write_end);
    return err;
  }
  CloseHandle(started.hThread);
  // The read end stays here, no longer inheritable, to count what the command leaves unread.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  printer.fd = value_of(write_end);
  printer.reader = value_of(started.hProcess);
  printer.unread = value_of(read_end);
  return 0;
}

// The spooler's printer, which takes the report's characters: the bytes stay in Shift JIS, as the
// programs write them, until the close lays them out.
int open_spooler_printer(PrinterStream& printer) {
  printer.pages = open_page_printer(printer.pages_name, printer.failure);
  if (printer.pages == nullptr) return EIO;
  printer.encoding = Encoding::sjis;
  return 0;
}

}  // namespace

int try_open(PrinterStream& printer) {
  const char* binding = getenv("ROOF_PRINTER");
  if (binding == nullptr) return open_spooler_printer(printer);
  if (binding[0] == '|') return open_command(printer, binding + 1);
  return open_path(printer, binding);
}

namespace {

// True once the printer command has ended, waiting for it at most `wait_ms`; its exit code is kept
// for close_printer.
bool reader_ended(PrinterStream& printer, DWORD wait_ms = 0) {
  if (printer.reader <= 0 || printer.reader_ended) return printer.reader_ended;
  HANDLE process = handle_of(printer.reader);
  if (WaitForSingleObject(process, wait_ms) == WAIT_TIMEOUT) return false;
  DWORD code = 1;
  if (!GetExitCodeProcess(process, &code)) code = 1;
  printer.reader_ended = true;
  printer.reader_status = static_cast<int>(code);
  return true;
}

// Bytes the command has not read yet.
DWORD unread_bytes(const PrinterStream& printer) {
  DWORD waiting = 0;
  if (!PeekNamedPipe(handle_of(printer.unread), nullptr, 0, nullptr, &waiting, nullptr)) return 0;
  return waiting;
}

// How much of `wanted` the pipe to a running command takes now; waits while it is full. 0 once the
// command has ended.
DWORD room_in_pipe(PrinterStream& printer, DWORD wanted) {
  for (;;) {
    if (reader_ended(printer)) return 0;
    DWORD waiting = unread_bytes(printer);
    if (waiting < kPipeBytes) return std::min(wanted, kPipeBytes - waiting);
    reader_ended(printer, kRoomWaitMs);
  }
}

}  // namespace

// Writes what the stream takes now from the front of `bytes`; 0, or the errno value of a failure.
int write_some(PrinterStream& printer, std::string_view& bytes) {
  if (printer.pages != nullptr) {
    printer.held.append(bytes);
    bytes = {};
    return 0;
  }
  DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kPipeBytes));
  if (printer.reader > 0) {
    wanted = room_in_pipe(printer, wanted);
    if (wanted == 0) return EPIPE;
  }
  DWORD done = 0;
  if (!WriteFile(handle_of(printer.fd), bytes.data(), wanted, &done, nullptr))
    return errno_of(GetLastError());
  if (done == 0) return EIO;
  bytes.remove_prefix(done);
  return 0;
}

int close_stream(PrinterStream& printer, int err) {
  if (printer.pages != nullptr) {
    std::string failed = print_pages(printer.pages, printer.pages_name, printer.held);
    printer = {};
    if (err == 0 && !failed.empty()) err = EIO, printer.failure = failed;
    return err;
  }
  if (printer.fd >= 0 && !CloseHandle(handle_of(printer.fd)) && err == 0)
    err = errno_of(GetLastError());
  printer.fd = -1;
  if (printer.reader > 0) {
    reader_ended(printer, INFINITE);
    DWORD left = unread_bytes(printer);
    if (err == 0 && printer.reader_status != 0) err = kPrinterCommandFailed;
    if (err == 0 && left > 0) err = EPIPE;  // what the command never read did not print
    CloseHandle(handle_of(printer.reader));
    CloseHandle(handle_of(printer.unread));
    printer = {};
  }
  return err;
}

}  // namespace platform
