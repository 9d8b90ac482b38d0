#include "web/os.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

std::string machine_name() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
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

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string user_data_folder() {
  // A relative $XDG_DATA_HOME is to be ignored, as the base directory rules say.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/roof-suite";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/share/roof-suite";
}

const char* path_separators() {
  return "/";
}

std::string make_private_folder(const std::string& path) {
  // A folder above that cannot be made is told by the last one's failure.
  int error = 0;
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    std::string folder = path.substr(0, end);
    error = mkdir(folder.c_str(), 0700) == 0 ? 0 : errno;
    if (end == std::string::npos) break;
  }
  struct stat made {};
  if (stat(path.c_str(), &made) == 0 && S_ISDIR(made.st_mode)) return "";
  return path + ": " + (error != 0 && error != EEXIST ? std::strerror(error) : "not a folder");
}

PrivateFile read_private_file(const std::string& path) {
  PrivateFile file;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    file.state = errno == ENOENT ? PrivateFile::missing : PrivateFile::unreadable;
    file.error = std::strerror(errno);
    return file;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    file.state = PrivateFile::unreadable;
    file.error = "not a plain file";
  } else if ((status.st_mode & 077) != 0) {
    file.state = PrivateFile::readable_by_others;
  } else if (status.st_uid != geteuid()) {
    // Its owner may read and change it whatever its mode, and give the key to anyone.
    file.state = PrivateFile::owned_by_another;
  } else {
    file.state = PrivateFile::read;
    char block[4096];
    ssize_t n;
    while (file.content.size() < 65536 && (n = read(fd, block, sizeof block)) > 0)
      file.content.append(block, static_cast<std::size_t>(n));
  }
  close(fd);
  return file;
}

std::string system_random(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  while (filled < count) {
    ssize_t n = getrandom(bytes.data() + filled, count - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled == count) return bytes;
  // A kernel older than getrandom: its device gives the same generator's bytes.
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  for (filled = 0; filled < count;) {
    ssize_t n = read(fd, bytes.data() + filled, count - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  close(fd);
  return filled == count ? bytes : "";
}

}  // namespace roof::web
