// Runs a real program of the suite with typed lines on standard input and collects every byte it
// produced: standard output, standard error, the printer file and how it ended.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roof_test {

struct Run {
  std::string program;  // file name in `dir`, also argument 0
  std::string input;    // bytes on standard input (a pipe, closed after the last byte)
  std::string dir;      // working directory; empty: the suite's bin folder
  std::vector<std::pair<std::string, std::string>> env;  // added to, or replacing, the defaults
  std::vector<std::string> unset;  // defaults left out of the environment (before `env` is added)
  bool stdin_as_file = false;      // standard input from a regular file instead of a pipe
};

struct Outcome {
  std::string out, err, printer;
  int exit_status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;        // the signal that ended it, or 0
  bool timed_out = false;
};

// The folder that holds the built programs.
std::string bin_dir();

// Runs it with ROOF_ENCODING=sjis, LANG=C and ROOF_PRINTER bound to a fresh temporary file (unless
// `env` or `unset` says otherwise), kills it after 20 seconds.
Outcome run(const Run& run);

// A fresh temporary folder, removed at process exit.
std::string temp_dir();

inline constexpr const char* kCrLf = "\r\n";

}  // namespace roof_test
