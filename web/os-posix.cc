#include "web/os.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

namespace {

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

std::string open_browser(const std::string& url) {
  if (!has_display()) return "";  // the address the server prints is all a console user can use
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Its messages, and the browser's, would otherwise fill the console the server reports on.
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The server blocks SIGINT and SIGTERM for its signal thread and ignores SIGPIPE; the browser
  // gets neither. A session of its own keeps a Ctrl-C meant for the server from closing it.
  sigset_t none, pipe;
  sigemptyset(&none);
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  int fault = posix_spawnp(&pid, "xdg-open", &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (fault != 0) return std::string("xdg-open: ") + std::strerror(fault);
  // Collected when it ends, so that it leaves no zombie behind while the server runs.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return "";
}

void release_free_memory() {
  malloc_trim(0);  // every arena's free pages, the pool threads' among them
}

}  // namespace roof::web
