// ROOFWEB started as a whole program on a free port of 127.0.0.1 (under the emulator for the
// Windows build), for the tests that ask it over HTTP.
#pragma once

#include <sys/types.h>

#include <string>

namespace roof_test {

struct RoofWeb {
  pid_t pid = -1;   // the server's own process (the shell that starts it gives way to it)
  int port = 0;     // 0: it did not print its address
  int output = -1;  // its standard output, read to its end when it has stopped
  int ended = 0;    // once it has ended: its wait status, with ended_known set
  bool ended_known = false;

  // Its database in a folder of the test's own, or `data_file`; it opens no browser.
  RoofWeb();
  explicit RoofWeb(const std::string& data_file);
  ~RoofWeb();
  RoofWeb(const RoofWeb&) = delete;
  RoofWeb& operator=(const RoofWeb&) = delete;

  // The next line of its standard output, without its line end.
  std::string read_line();

  // Sends `signal` and waits for the end: the exit status, -1 after a signal or a timeout.
  int stop_with(int signal);

  // True while the process runs; once it has ended, how it ended is kept in `ended`.
  bool running();

  // How it ended, as "killed by signal 11 (Segmentation fault)" or "exit status 1".
  std::string how_it_ended() const;
};

// The Host header that names a server on `port` of this machine.
std::string own_host(int port);

}  // namespace roof_test
