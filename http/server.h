// The HTTP server, on Boost.Beast over Asio: one thread does the I/O of every connection, a pool of
// threads computes, and every request stays within the bounds of http/server_limits.h. What it
// serves is its router's; who may ask, its admission policy's.
#pragma once

#include <memory>
#include <string>

#include "http/admission.h"
#include "http/route.h"

namespace roof::http {

// The Server field of every answer: a second ROOFWEB tells this server by it from another program
// that holds the port.
inline constexpr const char* kServerName = "ROOFWEB/1.0.0";

struct ServerState;

// Where the server listens.
struct ServerSetup {
  std::string address = "127.0.0.1";
  unsigned port = 0;  // 0: a free port, which port() then tells
};

// Serves what `router` routes to whoever `policy` admits, and answers every refusal with
// {"error":...}.
class Server {
 public:
  // Binds and listens on the setup's address and port; listening() tells whether it could.
  Server(const ServerSetup& setup, Router router, AdmissionPolicy policy);
  ~Server();

  bool listening() const;
  unsigned port() const;

  // Serves until stop().
  void run();
  // Ends run() from any thread; before run(), run() returns at once.
  void stop();

 private:
  std::unique_ptr<ServerState> state_;
};

}  // namespace roof::http
