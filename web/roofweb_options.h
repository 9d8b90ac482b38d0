// The command line of ROOFWEB: ROOFWEB [--listen ADDR] [--port N] [--no-browser]
#pragma once

#include <string>

namespace roof::web {

inline constexpr const char* kWebUsage =
    "Usage: ROOFWEB [--listen ADDR] [--port N] [--no-browser]\n"
    "  --listen ADDR  the address to serve on (default 127.0.0.1: this machine only)\n"
    "  --port N       the port (default 8470; 0: a free port, printed at start)\n"
    "  --no-browser   do not open the page in the default browser (for scripts)\n";

inline constexpr int kDefaultPort = 8470;

struct WebOptions {
  std::string address = "127.0.0.1";
  int port = kDefaultPort;
  bool browser = true;  // opens the page in the default browser once it listens
  bool help = false;
  std::string error;  // a usage error, or empty
};

// Reads the arguments after argument 0.
WebOptions parse_web_options(int argc, const char* const* argv);

// True for an address that only this machine reaches: 127.x.x.x, ::1, localhost.
bool is_loopback(const std::string& address);

}  // namespace roof::web
