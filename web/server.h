// ROOFWEB's HTTP server: the page's files, the API, and the rules every request passes first.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

namespace roof::web {

// A body above this size is refused with 413 before it is read: a job of many hundred roofs fits.
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;

// Requests answered at once; a browser keeps a few connections open, a load run sixteen.
inline constexpr std::size_t kServerThreads = 32;

// The HTTP library's server, with a listen queue as long as the system allows once it is bound:
// the library's own queue of five drops connections that clients open at the same moment.
class Server : public httplib::Server {
 public:
  void lengthen_listen_queue();
};

// Sets up `server`: refuses a request whose Host is not this machine (403), serves the page's
// files and the API, answers every refusal with {"error":...}. `machine_name` is the name the
// system gives this machine, allowed as a Host beside the addresses and "localhost".
void configure_server(httplib::Server& server, const std::string& machine_name);

}  // namespace roof::web
