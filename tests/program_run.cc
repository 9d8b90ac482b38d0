#include "tests/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace roof_test {
namespace {

std::vector<std::string> made_dirs;

void remove_made_dirs() {
  for (const auto& d : made_dirs) std::filesystem::remove_all(d);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> environment(const Run& r, const std::string& printer_path) {
  std::vector<std::pair<std::string, std::string>> vars = {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"LANG", "C"},
      {"ROOF_ENCODING", "sjis"},
      {"ROOF_PRINTER", printer_path},
  };
  for (const std::string& name : r.unset) {
    std::erase_if(vars, [&](const auto& v) { return v.first == name; });
  }
  for (const auto& [name, value] : r.env) {
    bool replaced = false;
    for (auto& v : vars) {
      if (v.first == name) v.second = value, replaced = true;
    }
    if (!replaced) vars.emplace_back(name, value);
  }
  std::vector<std::string> env;
  for (const auto& [name, value] : vars) env.push_back(name + "=" + value);
  return env;
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

std::string bin_dir() {
  return ROOF_BIN_DIR;
}

std::string temp_dir() {
  char name[] = "/tmp/roof-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  if (made_dirs.empty()) atexit(remove_made_dirs);
  made_dirs.push_back(name);
  return name;
}

Outcome run(const Run& r) {
  std::string dir = r.dir.empty() ? bin_dir() : r.dir;
  std::string printer_path = temp_dir() + "/printer";
  std::vector<std::string> env_strings = environment(r, printer_path);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string argv0 = r.program;
  char* argv[] = {argv0.data(), nullptr};

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  std::string input_file;
  if (r.stdin_as_file) {
    input_file = temp_dir() + "/input";
    std::ofstream(input_file, std::ios::binary) << r.input;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (r.stdin_as_file) {
      int fd = open(input_file.c_str(), O_RDONLY);
      dup2(fd, 0);
    } else {
      dup2(in_pipe[0], 0);
    }
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(r.program.c_str(), argv, envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (r.stdin_as_file) close(in_pipe[1]), in_pipe[1] = -1;

  Outcome o;
  std::string_view pending = r.input;
  if (in_pipe[1] >= 0 && pending.empty()) close(in_pipe[1]), in_pipe[1] = -1;
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  signal(SIGPIPE, SIG_IGN);
  double deadline = now() + 20;
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    fds[n++] = {out_fd, POLLIN, 0};
    fds[n++] = {err_fd, POLLIN, 0};
    fds[n++] = {in_pipe[1], POLLOUT, 0};
    int left = static_cast<int>((deadline - now()) * 1000);
    if (left <= 0) {
      o.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, n, left) < 0 && errno != EINTR) break;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        (i == 0 ? o.out : o.err).append(buf, got);
      } else {
        close(fds[i].fd);
        (i == 0 ? out_fd : err_fd) = -1;
      }
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(in_pipe[1], pending.data(), pending.size());
      if (put > 0) pending.remove_prefix(put);
      if (put < 0 || pending.empty()) close(in_pipe[1]), in_pipe[1] = -1;
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  if (out_fd >= 0) close(out_fd);
  if (err_fd >= 0) close(err_fd);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (now() > deadline) {
      o.timed_out = true;
      kill(pid, SIGKILL);
    }
    usleep(1000);
  }
  if (WIFEXITED(status)) o.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.printer = read_file(printer_path);
  return o;
}

}  // namespace roof_test
