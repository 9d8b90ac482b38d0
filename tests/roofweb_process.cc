/*
 * Starts the server as a child process through /bin/sh with its output on a pipe, and takes its
 * port and key from the address line it prints. The constructor does all of this, so it blocks
 * until that line arrives or the output closes. Afterwards exit_status and stop_with poll through
 * running(), which reaps the child once and keeps its wait status for them, for how_it_ended and
 * for the destructor.
 */
#include "tests/roofweb_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <tuple>

#include "tests/program_run.h"

extern char** environ;

namespace roof_test {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// The test's own environment with `vars` set in it; an empty value leaves a variable out.
std::vector<std::string> environment_with(const Variables& vars) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // The "=" keeps a name from matching a longer one: setting PATH leaves PATHEXT alone. An entry
    // is dropped here even if its new value is empty, which is how a variable gets unset.
    for (const auto& [name, value] : vars) replaced |= entry.starts_with(name + "=");
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : vars)
    if (!value.empty()) env.push_back(name + "=" + value);
  return env;
}

// The port of "ROOFWEB: http://HOST:PORT/" or of "ROOFWEB: http://HOST:PORT/?key=HEX", with the
// key; port 0 for any other line.
std::pair<int, std::string> address_in(std::string_view line) {
  constexpr std::string_view kStart = "ROOFWEB: http://";
  if (!line.starts_with(kStart)) return {};
  std::size_t slash = line.find('/', kStart.size());
  std::size_t colon = line.rfind(':', slash);
  if (slash == std::string_view::npos || colon == std::string_view::npos || colon < kStart.size())
    return {};
  std::string digits(line.substr(colon + 1, slash - colon - 1));
  // One to five decimal digits are all that reach std::stoi, so it can neither throw nor overflow.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != digits.npos)
    return {};
  std::string_view rest = line.substr(slash + 1);
  if (!rest.empty() && !rest.starts_with("?key=")) return {};
  return {std::stoi(digits), std::string(rest.empty() ? rest : rest.substr(5))};
}

}  // namespace

std::string database_of_its_own() {
  return "--data '" + temp_dir() + "/estimates.sqlite'";
}

RoofWeb::RoofWeb() : RoofWeb(RoofWebStart{}) {}

RoofWeb::RoofWeb(const std::string& data_file)
    : RoofWeb(RoofWebStart{.arguments = "--no-browser --data '" + data_file + "'",
                           .env = {},
                           .errors_kept = false}) {}

RoofWeb::RoofWeb(const RoofWebStart& start) {
  int out[2], err[2] = {-1, -1};
  if (pipe(out) != 0 || (start.errors_kept && pipe(err) != 0)) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  if (start.errors_kept) {
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
  }
  // The shell gives way to the program (exec), so `pid` is the server's own.
  std::string command =
      "cd '" + bin_dir() + "' && exec " + shell_words("./ROOFWEB") + " --port 0 " + start.arguments;
  char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), command.data(), nullptr};
  std::vector<std::string> env = environment_with(start.env);
  std::vector<char*> envp;
  // These pointers lead into the strings of `env`, which must stay unchanged until the spawn has
  // returned.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, a read never meets the end of the stream, and read_line
  // and error_text would hang after the server's exit.
  close(out[1]);
  output = out[0];
  if (start.errors_kept) close(err[1]), errors = err[0];
  // Beyond loopback a notice that other machines can reach it comes first.
  address_line = read_line();
  if (address_line.starts_with("ROOFWEB: listening on ")) address_line = read_line();
  std::tie(port, key) = address_in(address_line);
}

RoofWeb::~RoofWeb() {
  // Once reaped, the pid may belong to another process, so it gets no signal then.
  if (pid > 0 && !ended_known) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
  if (output >= 0) close(output);
  if (errors >= 0) close(errors);
}

// Reads single bytes so that nothing after the newline is taken from the pipe; at the end of the
// output it returns what it has, possibly "".
std::string RoofWeb::read_line() {
  std::string line;
  char c;
  while (read(output, &c, 1) == 1 && c != '\n') line.push_back(c);
  if (windows_programs() && line.ends_with('\r')) line.pop_back();
  return line;
}

std::string RoofWeb::error_text() {
  std::string text;
  char block[4096];
  for (ssize_t n; errors >= 0 && (n = read(errors, block, sizeof block)) > 0;)
    text.append(block, static_cast<std::size_t>(n));
  return text;
}

int RoofWeb::exit_status(int seconds) {
  // Twenty polls of 50 ms make a second, so the default of 20 seconds is 400 polls.
  for (int i = 0; i < seconds * 20; ++i) {
    if (!running()) return ended_known && WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    usleep(50000);
  }
  return -1;
}

int RoofWeb::stop_with(int signal) {
  if (pid <= 0) return -1;  // kill(-1) would signal every process the test may signal
  kill(pid, signal);
  return exit_status(5);
}

bool RoofWeb::running() {
  if (pid <= 0 || ended_known) return false;
  // With WNOHANG, waitpid gives 0 while the child runs and its pid just once, when it reaps it.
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
