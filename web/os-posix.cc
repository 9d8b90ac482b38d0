#include "web/os.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace roof::web {

void stop_on_signals(std::function<void()> stop) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked here, they stay blocked in every thread started later and wait for sigwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client that has gone is a failed write, not the end
  std::thread([signals, stop = std::move(stop)] {
    int received = 0;
    sigwait(&signals, &received);
    stop();
  }).detach();
}

std::string user_data_folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/roof-suite";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share/roof-suite";
}

void listen_alone(boost::asio::ip::tcp::acceptor& acceptor) {
  // Never SO_REUSEPORT, which would share the port with a second server.
  acceptor.set_option(boost::asio::socket_base::reuse_address(true));
}

std::string machine_name() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::size_t connections_allowed(std::size_t wanted) {
  constexpr std::size_t kOwnFiles = 64;  // standard streams, the listening socket, the pool's
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 0;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
  }
  std::size_t open = files.rlim_cur == RLIM_INFINITY ? wanted + kOwnFiles : files.rlim_cur;
  std::size_t fit = open > 2 * kOwnFiles ? open - kOwnFiles : open / 2;
  return fit < wanted ? fit : wanted;
}

void release_free_memory() {
  malloc_trim(0);  // every arena's free pages, the pool threads' among them
}

}  // namespace roof::web
