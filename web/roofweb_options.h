// The command line of ROOFWEB: ROOFWEB [--listen ADDR] [--port N] [--data FILE] [--no-browser]
#pragma once

#include <string>
#include <vector>

namespace roof::web {

inline constexpr const char* kWebUsage =
    "Usage: ROOFWEB [--listen ADDR] [--port N] [--data FILE] [--no-browser]\n"
    "  --listen ADDR  the address to serve on (default 127.0.0.1: this machine only); on any "
    "other\n"
    "                 the server lets in only those who have its key, printed in its address\n"
    "  --port N       the port (default 8470; 0: a free port, printed at start)\n"
    "  --data FILE    the estimates' database (default: estimates.sqlite in the user's data\n"
    "                 folder); the key file roofweb.key lies beside it\n"
    "  --no-browser   do not open the page in the default browser (for scripts)\n";

inline constexpr int kDefaultPort = 8470;

// The database's name in the user's data folder.
inline constexpr const char* kDataFileName = "estimates.sqlite";

struct WebOptions {
  std::string address = "127.0.0.1";
  int port = kDefaultPort;
  std::string data_file;  // --data FILE (UTF-8); settle_data_file() gives it the default
  bool browser = true;    // opens the page in the default browser once it listens
  bool help = false;
  std::string error;  // a usage error, or empty
};

// Reads the arguments after argument 0.
WebOptions parse_web_options(const std::vector<std::string>& arguments);

// Names the database kDataFileName in the user's data folder when --data named none, and makes
// that folder for the user alone when it is missing. Returns "" or why it could not.
std::string settle_data_file(WebOptions& options);

// True for an address that only this machine reaches: 127.x.x.x, ::1, localhost.
bool is_loopback(const std::string& address);

}  // namespace roof::web
