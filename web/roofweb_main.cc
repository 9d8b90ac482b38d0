// ROOFWEB: the eight roof calculations in the browser, served from this machine.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "web/estimate_routes.h"
#include "web/key_file.h"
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
  // A signal that comes before the server runs stops it as soon as it does.
  std::atomic<bool> stop_asked{false};
  std::atomic<Server*> running{nullptr};
  stop_on_signals([&] {
    stop_asked = true;
    if (Server* server = running.load()) server->stop();
  });
  std::string refusal;
  std::shared_ptr<EstimateStore> estimates = open_estimate_store(options.data_file, refusal);
  if (!refusal.empty()) {
    std::fprintf(stderr, "ROOFWEB: %s\n", refusal.c_str());
    return 1;
  }
  auto server = std::make_unique<Server>(ServerSetup{
      options.address, static_cast<unsigned>(options.port), machine_name(), {}, estimates, key});
  running = server.get();
  if (!server->listening()) {
    std::fprintf(
        stderr, "ROOFWEB: cannot listen on %s port %d: in use, or not an address of this machine\n",
        options.address.c_str(), options.port);
    return 1;
  }
  if (!is_loopback(options.address))
    std::printf("ROOFWEB: listening on %s: other machines can reach this server\n",
                options.address.c_str());
  std::printf("ROOFWEB: http://%s:%u/%s\n", url_host(options.address).c_str(), server->port(),
              key.empty() ? "" : ("?key=" + key).c_str());
  std::fflush(stdout);
  if (!stop_asked) server->run();
  running = nullptr;
  std::printf("ROOFWEB: stopped\n");
  return 0;
}
