// Runs a real program of the suite with typed lines on standard input and collects every byte it
// produced: standard output, standard error, the printer file and how it ended.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roof_test {

// What standard input is.
enum class Stdin {
  pipe,               // a pipe that delivers `input`, then ends
  pipe_not_blocking,  // the same pipe, its read end set not to block: a read finds no byte yet
  file,               // a regular file holding `input`
  closed,             // descriptor 0 is not open
  directory,          // descriptor 0 is a folder: every read fails
  write_only,         // descriptor 0 is open for writing only: every read fails
  reset,              // a socket that delivers `input`, then fails with a reset connection
};

// What standard output is.
enum class Stdout {
  pipe,       // a pipe, collected in Outcome::out
  closed,     // descriptor 1 is not open
  no_reader,  // a pipe whose reader has gone before the program starts
  full,       // the full device: every write fails
};

// Bytes typed once the program has shown something: the output collected so far ends with `shown`.
struct TypedLater {
  std::string shown;
  std::string typed;
  bool reader_leaves = false;  // the reader closes its end of standard output first, and collects
                               // nothing more, so no later step can follow
};

struct Run {
  std::string program;       // file name in `dir`, also argument 0
  bool of_the_suite = true;  // false: a program of the build host, such as /bin/sh
  std::string input;         // bytes on standard input (a pipe, closed after the last byte)
  std::string dir;           // working directory; empty: the suite's bin folder
  std::vector<std::pair<std::string, std::string>> env;  // added to, or replacing, the defaults
  std::vector<std::string> unset;  // defaults left out of the environment (before `env` is added)
  bool stdin_as_file = false;      // standard input from a regular file instead of a pipe
  Stdin stdin_kind = Stdin::pipe;  // stdin_as_file selects Stdin::file as well
  Stdout stdout_kind = Stdout::pipe;
  std::vector<TypedLater> later;  // typed after `input`, each step in its turn
  int timeout_seconds = 20;
};

struct Outcome {
  std::string out, err, printer;
  int exit_status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;        // the signal that ended it, or 0
  bool timed_out = false;
  double cpu_seconds = 0;  // processor time of the program and the children it waited for
};

// The folder that holds the built programs.
std::string bin_dir();

// True when the programs under test are Windows programs, started through an emulator (Wine).
bool windows_programs();

// Skips a case whose situation only a POSIX system makes (a shell-script stand-in for a program, a
// POSIX shell command line, a signal, a locale) when the programs under test are Windows programs.
#define SKIP_FOR_WINDOWS_PROGRAMS(why) \
  if (::roof_test::windows_programs()) GTEST_SKIP() << "POSIX only: " << (why)

// The file of a program of the suite: on Windows every one ends in .EXE, the POSIX menu has none.
std::string program_file(const std::string& program);

// The shell words that start a program of the suite: its file, after the emulator if there is one.
std::string shell_words(const std::string& program);

// Runs it with ROOF_ENCODING=sjis, LANG=C and ROOF_PRINTER bound to a fresh temporary file (unless
// `env` or `unset` says otherwise), kills it after `timeout_seconds`.
Outcome run(const Run& run);

// A fresh temporary folder, removed at process exit.
std::string temp_dir();

// A file holding `bytes` in a fresh temporary folder.
std::string write_temp(const std::string& bytes);

// Runs ROOFCALC with `args` (words for the shell) and `input` on its standard input, `env` added:
// the harness starts a program without arguments, so a shell starts it.
Outcome run_roofcalc(const std::string& args, const std::string& input = "",
                     std::vector<std::pair<std::string, std::string>> env = {});

// Runs the current test again, by its own program, inside namespaces of its own (`unshare FLAGS`,
// e.g. "-n"), after `setup` there (a shell command; the test runs only when it succeeds). `checks`
// are shell lines run first that end with status 77 and a reason where it cannot be done; no
// unshare command is such a reason too. `run`'s environment, timeout and such come from `base`.
// Its exit status (77: it could not be done) and everything it printed, standard error included.
Outcome run_this_test_unshared(const std::string& flags, const std::string& checks,
                               const std::string& setup, Run base);

inline constexpr const char* kCrLf = "\r\n";

}  // namespace roof_test
