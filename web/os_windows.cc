#include <windows.h>
#include <winsock2.h>

#include <utility>

#include "web/os.h"

namespace roof::web {
namespace {

std::function<void()> stop_server;

// Ctrl-C, Ctrl-Break and the console's closing, as Windows reports them to a console program.
BOOL WINAPI on_console_event(DWORD) {
  if (stop_server) stop_server();
  return TRUE;
}

}  // namespace

void stop_on_signals(std::function<void()> stop) {
  stop_server = std::move(stop);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

void listen_alone(socket_t socket) {
  BOOL yes = TRUE;
  setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
             sizeof yes);
}

std::string machine_name() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}

}  // namespace roof::web
