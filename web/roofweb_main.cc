// ROOFWEB: the eight roof calculations in the browser, served from this machine.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "http/server.h"
#include "web/access_key.h"
#include "web/compute_setup.h"
#include "web/key_file.h"
#include "web/os.h"
#include "web/roofweb_options.h"
#include "web/roofweb_router.h"
#include "web/running_server.h"

namespace {

using namespace roof::web;
using roof::http::Server;

// The key in the page's address, which lets its opener in: "" when the server asks for none.
std::string key_query(const std::string& key) {
  return key.empty() ? "" : "?key=" + key;
}

// Opens the page as the user who started the server by a double click expects, unless told not to.
void show_page(const WebOptions& options, unsigned port, const std::string& key) {
  if (!options.browser) return;
  std::string why = open_browser(page_url(local_address(options.address), port) + key_query(key));
  if (!why.empty()) std::fprintf(stderr, "ROOFWEB: the browser did not open: %s\n", why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  WebOptions options = parse_web_options(utf8_arguments(argc, argv));
  if (!options.error.empty()) {
    std::fprintf(stderr, "ROOFWEB: %s\n%s", options.error.c_str(), kWebUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kWebUsage, stdout);
    return 0;
  }
  if (std::string error = settle_data_file(options); !error.empty()) {
    std::fprintf(stderr, "ROOFWEB: %s\n", error.c_str());
    return 1;
  }
  // Beyond this machine, only those who were given the key may use the server.
  std::string key;
  if (!is_loopback(options.address)) {
    KeyFile key_file = read_or_make_key(key_file_beside(options.data_file));
    if (!key_file.error.empty()) {
      std::fprintf(stderr, "ROOFWEB: %s\n", key_file.error.c_str());
      return 1;
    }
    key = key_file.key;
  }
  set_up_computing();
  // A signal that comes before the server runs stops it as soon as it does.
  std::atomic<bool> stop_asked{false};
  std::atomic<Server*> running{nullptr};
  stop_on_signals([&] {
    stop_asked = true;
    if (Server* server = running.load()) server->stop();
  });
  std::string refusal;
  roof::http::Router router = roofweb_router(options.data_file, refusal);
  if (!refusal.empty()) {
    std::fprintf(stderr, "ROOFWEB: %s\n", refusal.c_str());
    return 1;
  }
  auto server = std::make_unique<Server>(
      roof::http::ServerSetup{options.address, static_cast<unsigned>(options.port)},
      std::move(router), roof::http::AdmissionPolicy{machine_name(), key_check(key)});
  running = server.get();
  if (!server->listening()) {
    // Started again while it runs: the user wants its page, not a second server.
    const unsigned port = static_cast<unsigned>(options.port);
    if (port != 0 && roofweb_serves(options.address, port)) {
      std::printf("ROOFWEB: already serving at %s\n", page_url(options.address, port).c_str());
      std::fflush(stdout);
      show_page(options, port, key);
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
  // A wildcard address is no address to open: each of the machine's own is.
  for (const std::string& address : reachable_addresses(options.address))
    std::printf("ROOFWEB: %s%s\n", page_url(address, server->port()).c_str(),
                key_query(key).c_str());
  std::fflush(stdout);
  show_page(options, server->port(), key);
  if (!stop_asked) server->run();
  running = nullptr;
  std::printf("ROOFWEB: stopped\n");
  return 0;
}
