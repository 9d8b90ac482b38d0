// ROOFWEB: the eight roof calculations in the browser, served from this machine.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "web/os.h"
#include "web/roofweb_options.h"
#include "web/running_server.h"
#include "web/server.h"

namespace {

using namespace roof::web;

// Opens the page as the user who started the server by a double click expects, unless told not to.
void show_page(const WebOptions& options, unsigned port) {
  if (!options.browser) return;
  std::string why = open_browser(page_url(local_address(options.address), port));
  if (!why.empty()) std::fprintf(stderr, "ROOFWEB: the browser did not open: %s\n", why.c_str());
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
  // A signal that comes before the server runs stops it as soon as it does.
  std::atomic<bool> stop_asked{false};
  std::atomic<Server*> running{nullptr};
  stop_on_signals([&] {
    stop_asked = true;
    if (Server* server = running.load()) server->stop();
  });
  auto server = std::make_unique<Server>(
      ServerSetup{options.address, static_cast<unsigned>(options.port), machine_name(), {}});
  running = server.get();
  if (!server->listening()) {
    // Started again while it runs: the user wants its page, not a second server.
    const unsigned port = static_cast<unsigned>(options.port);
    if (port != 0 && roofweb_serves(options.address, port)) {
      std::printf("ROOFWEB: already serving at %s\n", page_url(options.address, port).c_str());
      std::fflush(stdout);
      show_page(options, port);
      return 0;
    }
    std::fprintf(
        stderr, "ROOFWEB: cannot listen on %s port %d: in use, or not an address of this machine\n",
        options.address.c_str(), options.port);
    return 1;
  }
  if (!is_loopback(options.address))
    std::printf("ROOFWEB: listening on %s: other machines can reach this server\n",
                options.address.c_str());
  std::printf("ROOFWEB: %s\n", page_url(options.address, server->port()).c_str());
  std::fflush(stdout);
  show_page(options, server->port());
  if (!stop_asked) server->run();
  running = nullptr;
  std::printf("ROOFWEB: stopped\n");
  return 0;
}
