// ROOFWEB started as a whole program on a free port (under the emulator for the Windows build), for
// the tests that ask it over HTTP or watch how it starts.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace roof_test {

// ROOFWEB's arguments for a database in a folder of the test's own, where the key of an address
// beyond loopback goes as well: never the user's.
std::string database_of_its_own();

// How a test starts ROOFWEB, beyond the free port it always listens on.
struct RoofWebStart {
  // Its arguments after "--port 0", as shell words.
  std::string arguments = "--no-browser " + database_of_its_own();
  // Set in the test's own environment for it; a variable with an empty value is left out.
  std::vector<std::pair<std::string, std::string>> env;
  // Its standard error on a pipe of the test's, for error_text(), not on the test's own.
  bool errors_kept = false;
};

struct RoofWeb {
  pid_t pid = -1;            // the server's own process (the shell that starts it gives way to it)
  int port = 0;              // 0: it did not print its address
  std::string key;           // the key in its address, where it asks for one
  std::string address_line;  // the last line it printed on starting: its address, with a port
  int output = -1;           // its standard output, read to its end when it has stopped
  int errors = -1;           // its standard error, where the start keeps it
  int ended = 0;             // once it has ended: its wait status, with ended_known set
  bool ended_known = false;

  // Without a browser, its database in a folder of the test's own, or `data_file`.
  RoofWeb();
  explicit RoofWeb(const std::string& data_file);
  explicit RoofWeb(const RoofWebStart& start);
  ~RoofWeb();
  RoofWeb(const RoofWeb&) = delete;
  RoofWeb& operator=(const RoofWeb&) = delete;

  // The next line of its standard output, without its line end.
  std::string read_line();

  // Everything it wrote on its standard error, once it has ended; "" unless the start kept it.
  std::string error_text();

  // Waits up to `seconds` for its end: the exit status, -1 after a signal or a timeout.
  int exit_status(int seconds = 20);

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
