#include "pdf_filter/spooler.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pdf_filter {
namespace {

// Writes all of `bytes`; 0 or the errno value of the failure.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// How the spooler ended, or "" when it ended well.
std::string ending(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "lp could not be started";
  if (WIFEXITED(status)) return "lp ended with status " + std::to_string(WEXITSTATUS(status));
  return std::string("lp ended by signal ") + strsignal(WTERMSIG(status));
}

}  // namespace

std::string hand_to_spooler(std::string_view pdf) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) < 0) return std::string("no pipe to lp: ") + strerror(errno);
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(ends[0]);
    close(ends[1]);
    return std::string("lp could not be started: ") + strerror(err);
  }
  if (pid == 0) {
    dup2(ends[0], STDIN_FILENO);
    execlp("lp", "lp", "-s", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  // A spooler that ends early makes the write fail with EPIPE instead of ending this program.
  signal(SIGPIPE, SIG_IGN);
  int err = write_all(ends[1], pdf);
  close(ends[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("lp was lost: ") + strerror(errno);
  }
  std::string ended = ending(status);
  if (!ended.empty()) return ended;
  if (err != 0) return std::string("lp did not take the whole job: ") + strerror(err);
  return "";
}

}  // namespace pdf_filter
