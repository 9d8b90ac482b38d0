/*
 * Runs a program in a child process, plays typed input against what it prints, and hands back its
 * output, printer file and way of ending. The work is in run(): it prepares strings and
 * descriptors, forks, feeds and collects in one poll loop, then reaps the child, all under a
 * single deadline. The shell-based helpers only build a script as the input of /bin/sh and pass it
 * to run(). Temporary folders are noted in one shared list and removed when the test process
 * exits.
 */
#include "tests/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/file_bytes.h"

namespace roof_test {
namespace {

std::vector<std::string> made_dirs;

void remove_made_dirs() {
  for (const auto& d : made_dirs) std::filesystem::remove_all(d);
}

// What a pipe holds now, without waiting for more.
std::string drain(int fd) {
  // Another process may still hold the write end, so a blocking read would wait on it; without
  // blocking, an empty pipe gives -1 and ends the loop.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, n);
  return got;
}

// Nothing is inherited from the test's own environment. The order is defaults, then `unset`, then
// `env`, so a name in both lists ends up with the value from `env`: LANG unset and then given is
// appended as a new entry.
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

// The monotonic clock keeps a deadline right when the wall clock is set during a run.
double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

std::string bin_dir() {
  return ROOF_BIN_DIR;
}

bool windows_programs() {
  return ROOF_EMULATOR[0] != '\0';
}

// A name that already ends in .EXE is kept, so applying this twice adds nothing.
std::string program_file(const std::string& program) {
  if (!windows_programs() || program.ends_with(".EXE")) return program;
  return program + ".EXE";
}

std::string shell_words(const std::string& program) {
  std::string emulator = ROOF_EMULATOR;
  return windows_programs() ? "'" + emulator + "' " + program_file(program) : program;
}

std::string temp_dir() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // literal.
  char name[] = "/tmp/roof-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  // The list is empty only at the first folder, so the handler is registered once; this test has
  // to stay before the push_back.
  if (made_dirs.empty()) atexit(remove_made_dirs);
  made_dirs.push_back(name);
  return name;
}

std::string write_temp(const std::string& bytes) {
  std::string path = temp_dir() + "/file";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

Outcome run_roofcalc(const std::string& args, const std::string& input,
                     std::vector<std::pair<std::string, std::string>> env) {
  Run r;
  r.program = "/bin/sh";
  r.of_the_suite = false;
  // With exec the program takes the shell's place, so its status or signal is what run() sees and
  // a kill at the deadline hits it. Its own redirection keeps it from reading the script, which is
  // the shell's standard input.
  r.input = "exec " + shell_words("./ROOFCALC") + " " + args + " < " + write_temp(input) + "\n";
  r.env = std::move(env);
  return run(r);
}

Outcome run_this_test_unshared(const std::string& flags, const std::string& checks,
                               const std::string& setup, Run base) {
  char self[4096] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  // Status 1 and not 77, so this failure is not taken for a case that cannot be done here.
  if (length <= 0) return {"", "cannot find this test's own program", "", 1};
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  base.program = "/bin/sh";
  base.of_the_suite = false;
  // Standard error joins standard output first, so every later message lands in `out`. The inner
  // sh gets the test's program as $0 and its name as $1, which limits the second run to this one
  // test. `setup` stands between single quotes and so must contain none.
  base.input =
      "exec 2>&1\n"
      "command -v unshare >/dev/null || { echo 'no unshare command (util-linux)'; exit 77; }\n" +
      checks + "exec unshare " + flags + " sh -c '" + setup +
      " && exec \"$0\" --gtest_filter=\"$1\"' '" +
      std::string(self, static_cast<std::size_t>(length)) + "' " + name + "\n";
  return run(base);
}

Outcome run(const Run& r) {
  std::string dir = r.dir.empty() ? bin_dir() : r.dir;
  std::string printer_path = temp_dir() + "/printer";
  std::vector<std::string> env_strings = environment(r, printer_path);
  std::vector<char*> envp;
  // These pointers refer into env_strings, which must not change until the child has called
  // execve.
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string file = r.of_the_suite ? program_file(r.program) : r.program;
  std::string emulator = ROOF_EMULATOR;
  std::vector<char*> argv;
  if (windows_programs() && r.of_the_suite) argv.push_back(emulator.data());
  argv.insert(argv.end(), {file.data(), nullptr});
  Stdin in_kind = r.stdin_as_file ? Stdin::file : r.stdin_kind;

  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec drops the child's original pipe ends at execve, while the dup2 copies stay open.
  // Otherwise the program would hold the write end of its own input and never see it end.
  if (pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  if (in_kind == Stdin::reset) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in_pipe))
      throw std::runtime_error("socketpair failed");
    // A byte sent from the program's end that the test's end never reads: closing an end with
    // unread bytes resets the connection, so the program's reads fail once the typed bytes are
    // used up.
    if (write(in_pipe[0], "x", 1) != 1) throw std::runtime_error("socket write failed");
  } else if (pipe2(in_pipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  std::string input_file;
  if (in_kind == Stdin::file || in_kind == Stdin::write_only) {
    input_file = temp_dir() + "/input";
    std::ofstream(input_file, std::ios::binary) << r.input;
  }
  std::string empty_dir = in_kind == Stdin::directory ? temp_dir() : "";
  pid_t pid = fork();
  // The child leaves by _exit, never exit: exit would run remove_made_dirs and delete folders the
  // parent still uses. Statuses 125, 126 and 127 mean no pipe, no working folder and no program
  // started.
  if (pid == 0) {
    switch (in_kind) {
      case Stdin::pipe:
      case Stdin::reset:
        dup2(in_pipe[0], 0);
        break;
      case Stdin::pipe_not_blocking:
        dup2(in_pipe[0], 0);
        fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
        break;
      case Stdin::file:
        dup2(open(input_file.c_str(), O_RDONLY), 0);
        break;
      case Stdin::write_only:
        dup2(open(input_file.c_str(), O_WRONLY), 0);
        break;
      case Stdin::directory:
        dup2(open(empty_dir.c_str(), O_RDONLY | O_DIRECTORY), 0);
        break;
      case Stdin::closed:
        close(0);
        break;
    }
    switch (r.stdout_kind) {
      case Stdout::pipe:
        dup2(out_pipe[1], 1);
        break;
      case Stdout::closed:
        close(1);
        break;
      case Stdout::no_reader: {
        int gone[2];
        if (pipe(gone) != 0) _exit(125);
        dup2(gone[1], 1);
        close(gone[0]);
        close(gone[1]);
        break;
      }
      case Stdout::full:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
    }
    dup2(err_pipe[1], 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    // execve searches no PATH, so a bare name such as ROOFMENU is found in the folder just entered
    // by chdir.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent must give up its copies of the child's ends: while it held out_pipe[1], reading
  // out_pipe[0] would never report the end.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  int in_fd = in_pipe[1];
  bool typed_through =
      in_kind == Stdin::pipe || in_kind == Stdin::pipe_not_blocking || in_kind == Stdin::reset;
  if (!typed_through) close(in_fd), in_fd = -1;

  Outcome o;
  std::string to_type = r.input;
  std::size_t typed = 0;
  std::size_t next_later = 0;
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  // A program may end before reading all its input; the write then fails with an error instead of
  // a signal that kills the test.
  signal(SIGPIPE, SIG_IGN);
  double deadline = now() + r.timeout_seconds;
  int status = 0;
  rusage usage = {};
  bool ended = false;
  while (out_fd >= 0 || err_fd >= 0) {
    // Steps are taken in order, and several can follow at once: two steps in a row with the same
    // `shown` both fire on one match, since no output comes between them.
    while (next_later < r.later.size() && out_fd >= 0 &&
           o.out.ends_with(r.later[next_later].shown)) {
      if (r.later[next_later].reader_leaves) close(out_fd), out_fd = -1;
      to_type += r.later[next_later++].typed;
    }
    // This close is the end of input the program sees. It waits for the last later step, so a step
    // whose text never appears keeps the input open until the deadline.
    if (in_fd >= 0 && typed == to_type.size() && next_later == r.later.size())
      close(in_fd), in_fd = -1;
    pollfd fds[3];
    // poll ignores an entry with a negative descriptor. The input is watched only while bytes are
    // left to type, since an idle writable pipe would wake every poll at once.
    fds[0] = {out_fd, POLLIN, 0};
    fds[1] = {err_fd, POLLIN, 0};
    fds[2] = {typed < to_type.size() ? in_fd : -1, POLLOUT, 0};
    int left = static_cast<int>((deadline - now()) * 1000);
    if (left <= 0) {
      o.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    // Under Wine the server and its services, started by the program, hold its streams open for
    // seconds after it has ended: there the end of the program is the end of its output.
    if (windows_programs()) left = std::min(left, 20);
    if (poll(fds, 3, left) < 0 && errno != EINTR) break;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      // The end of a stream may arrive as POLLHUP alone; the read then gives 0 and the descriptor
      // is closed below.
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
      ssize_t put = write(in_fd, to_type.data() + typed, to_type.size() - typed);
      if (put > 0) typed += put;
      if (put < 0) close(in_fd), in_fd = -1;
    }
    // The child is reaped here, so `ended` must keep the loop after this one from waiting for it
    // again. The drains pick up what was written between the last read and the end.
    if (windows_programs() && wait4(pid, &status, WNOHANG, &usage) == pid) {
      ended = true;
      if (out_fd >= 0) o.out += drain(out_fd);
      if (err_fd >= 0) o.err += drain(err_fd);
      break;
    }
  }
  if (in_fd >= 0) close(in_fd);
  if (out_fd >= 0) close(out_fd);
  if (err_fd >= 0) close(err_fd);
  // A program can close both outputs and run on, so the wait polls each millisecond and kills at
  // the deadline; a blocking wait could not be bounded.
  while (!ended && wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (now() > deadline) {
      o.timed_out = true;
      kill(pid, SIGKILL);
    }
    usleep(1000);
  }
  if (WIFEXITED(status)) o.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  o.printer = file_bytes(printer_path);
  return o;
}

}  // namespace roof_test
