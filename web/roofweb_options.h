// The command line of ROOFWEB: ROOFWEB [--listen ADDR] [--port N] [--data FILE]
#pragma once

#include <string>

namespace roof::web {

inline constexpr const char* kWebUsage =
    "Usage: ROOFWEB [--listen ADDR] [--port N] [--data FILE]\n"
    "  --listen ADDR  the address to serve on (default 127.0.0.1: this machine only)\n"
    "  --port N       the port (default 8470; 0: a free port, printed at start)\n"
    "  --data FILE    the estimates' database (default estimates.sqlite in the user's data "
    "folder)\n";

inline constexpr int kDefaultPort = 8470;

struct WebOptions {
  std::string address = "127.0.0.1";
  int port = kDefaultPort;
  std::string data_file;    // --data FILE, else estimates.sqlite in the user's data folder
  std::string data_folder;  // that folder, to be made if missing, when no --data was given
  bool help = false;
  std::string error;  // a usage error, or empty
};

// Reads the arguments after argument 0.
WebOptions parse_web_options(int argc, const char* const* argv);

// True for an address that only this machine reaches: 127.x.x.x, ::1, localhost.
bool is_loopback(const std::string& address);

}  // namespace roof::web
