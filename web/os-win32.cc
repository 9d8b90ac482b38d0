#include "web/os.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <utility>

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

void listen_alone(boost::asio::ip::tcp::acceptor& acceptor) {
  // Without it, a second server that asks for SO_REUSEADDR could take over the port.
  BOOL yes = TRUE;
  setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
             reinterpret_cast<const char*>(&yes), sizeof yes);
}

std::string user_data_folder() {
  const char* data = std::getenv("LOCALAPPDATA");
  if (data == nullptr || data[0] == '\0') return {};
  return std::string(data) + "\\roof-suite";
}

std::string machine_name() {
  // The DNS host name, as a browser on this machine would be given it, not the NetBIOS name that
  // is cut to fifteen characters.
  char name[256] = {};
  DWORD size = sizeof name;
  return GetComputerNameExA(ComputerNameDnsHostname, name, &size) ? std::string(name, size)
                                                                  : std::string();
}

std::size_t connections_allowed(std::size_t wanted) {
  return wanted;  // Winsock sets no limit of its own below the server's
}

void release_free_memory() {
  HeapCompact(GetProcessHeap(), 0);
}

}  // namespace roof::web
