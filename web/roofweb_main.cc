// ROOFWEB: the eight roof calculations in the browser, served from this machine.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "web/estimate_routes.h"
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
  // A signal that comes before the server runs stops it as soon as it does.
  std::atomic<bool> stop_asked{false};
  std::atomic<Server*> running{nullptr};
  stop_on_signals([&] {
    stop_asked = true;
    if (Server* server = running.load()) server->stop();
  });
  if (!options.data_folder.empty()) {
    std::error_code ignored;  // a folder that cannot be made is told by the store's opening
    std::filesystem::create_directories(options.data_folder, ignored);
  }
  std::string refusal;
  std::shared_ptr<EstimateStore> estimates = open_estimate_store(options.data_file, refusal);
  if (!refusal.empty()) {
    std::fprintf(stderr, "ROOFWEB: %s\n", refusal.c_str());
    return 1;
  }
  auto server = std::make_unique<Server>(ServerSetup{
      options.address, static_cast<unsigned>(options.port), machine_name(), {}, estimates});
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
  std::printf("ROOFWEB: http://%s:%u/\n", url_host(options.address).c_str(), server->port());
  std::fflush(stdout);
  if (!stop_asked) server->run();
  running = nullptr;
  std::printf("ROOFWEB: stopped\n");
  return 0;
}
