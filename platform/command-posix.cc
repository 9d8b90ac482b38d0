#include "platform/command.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Starts argv[0] at `path` and waits. While the child runs, the keyboard's interrupt and quit
// signals end only the child, as with the system's own shell.
void spawn_and_wait(const char* path, char* const argv[]) {
  struct sigaction ignore = {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    execve(path, argv, environ);
    _exit(127);
  }
  if (pid > 0) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace

void run_command(const char* line) {
  char sh[] = "sh", dash_c[] = "-c";
  char* const argv[] = {sh, dash_c, const_cast<char*>(line), nullptr};
  spawn_and_wait("/bin/sh", argv);
}

void run_program(const char* file) {
  char* const argv[] = {const_cast<char*>(file), nullptr};
  spawn_and_wait(file, argv);
}

}  // namespace platform
