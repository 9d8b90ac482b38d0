#include "tests/roofweb_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/program_run.h"

extern char** environ;

namespace roof_test {

RoofWeb::RoofWeb() : RoofWeb(temp_dir() + "/estimates.sqlite") {}

RoofWeb::RoofWeb(const std::string& data_file) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The shell gives way to the program (exec), so `pid` is the server's own. No browser opens, and
  // its database is the test's, never the user's.
  std::string command = "cd '" + bin_dir() + "' && exec " + shell_words("./ROOFWEB") +
                        " --port 0 --no-browser --data '" + data_file + "'";
  char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), command.data(), nullptr};
  if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  output = out[0];
  std::string line = read_line();
  std::size_t colon = line.rfind(':');
  if (line.starts_with("ROOFWEB: http://127.0.0.1:") && colon != std::string::npos)
    port = std::stoi(line.substr(colon + 1));
}

RoofWeb::~RoofWeb() {
  if (pid > 0 && !ended_known) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
  if (output >= 0) close(output);
}

std::string RoofWeb::read_line() {
  std::string line;
  char c;
  while (read(output, &c, 1) == 1 && c != '\n') line.push_back(c);
  if (windows_programs() && line.ends_with('\r')) line.pop_back();
  return line;
}

int RoofWeb::stop_with(int signal) {
  kill(pid, signal);
  for (int i = 0; i < 100; ++i) {
    if (!running()) return WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    usleep(50000);
  }
  return -1;
}

bool RoofWeb::running() {
  if (pid <= 0 || ended_known) return false;
  if (waitpid(pid, &ended, WNOHANG) != pid) return true;
  ended_known = true;
  return false;
}

std::string RoofWeb::how_it_ended() const {
  if (!ended_known) return "still running";
  if (WIFSIGNALED(ended))
    return "killed by signal " + std::to_string(WTERMSIG(ended)) + " (" +
           strsignal(WTERMSIG(ended)) + ")";
  return "exit status " + std::to_string(WEXITSTATUS(ended));
}

std::string own_host(int port) {
  return "127.0.0.1:" + std::to_string(port);
}

}  // namespace roof_test
