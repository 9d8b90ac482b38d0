// ROOFWEB: the eight roof calculations in the browser, served from this machine.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "web/os.h"
#include "web/roofweb_options.h"
#include "web/server.h"

namespace {

using namespace roof::web;

// The address in a URL: an IPv6 address in brackets.
std::string url_host(const std::string& address) {
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

}  // namespace

int main(int argc, char** argv) {
  WebOptions options = parse_web_options(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "ROOFWEB: %s\n%s", options.error.c_str(), kWebUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kWebUsage, stdout);
    return 0;
  }
  Server server;
  // A signal that comes before the server runs stops it as soon as it does.
  stop_on_signals([&server] {
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.stop();
  });
  configure_server(server, machine_name());
  int port = options.port == 0
                 ? server.bind_to_any_port(options.address)
                 : (server.bind_to_port(options.address, options.port) ? options.port : -1);
  if (port < 0) {
    std::fprintf(
        stderr, "ROOFWEB: cannot listen on %s port %d: in use, or not an address of this machine\n",
        options.address.c_str(), options.port);
    return 1;
  }
  server.lengthen_listen_queue();
  if (!is_loopback(options.address))
    std::printf("ROOFWEB: listening on %s: other machines can reach this server\n",
                options.address.c_str());
  std::printf("ROOFWEB: http://%s:%d/\n", url_host(options.address).c_str(), port);
  std::fflush(stdout);
  bool served = server.listen_after_bind();
  std::printf("ROOFWEB: stopped\n");
  return served ? 0 : 1;
}
