// ROOFWEB's HTTP server, on Boost.Beast over Asio: one thread does the I/O of every connection, a
// pool of threads computes, and every request stays within the bounds of web/server_limits.h.
#pragma once

#include <memory>
#include <string>

#include "web/routes.h"

namespace roof::web {

struct ServerState;

struct ServerSetup {
  std::string address = "127.0.0.1";
  unsigned port = 0;         // 0: a free port, which port() then tells
  std::string machine_name;  // the name the system gives this machine, allowed as a Host
  FixedAnswers extra;        // further GET answers beside the page's and the API's
  std::shared_ptr<EstimateStore> estimates;  // the store of the estimates' API, if any
};

// Serves the page's files and the API; refuses a request whose Host is not this machine (403),
// and answers every refusal with {"error":...}.
class Server {
 public:
  // Binds and listens on the setup's address and port; listening() tells whether it could.
  explicit Server(const ServerSetup& setup);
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

}  // namespace roof::web
