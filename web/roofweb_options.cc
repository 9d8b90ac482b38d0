#include "web/roofweb_options.h"

#include <charconv>
#include <filesystem>
#include <string_view>

#include "web/os.h"

namespace roof::web {

WebOptions parse_web_options(int argc, const char* const* argv) {
  WebOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      options.help = true;
    } else if ((arg == "--listen" || arg == "--port" || arg == "--data") && i + 1 == argc) {
      options.error = std::string(arg) + " needs a value";
    } else if (arg == "--listen") {
      options.address = argv[++i];
    } else if (arg == "--data") {
      options.data_file = argv[++i];
    } else if (arg == "--port") {
      std::string_view value = argv[++i];
      auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), options.port);
      if (fault != std::errc() || end != value.data() + value.size() || options.port < 0 ||
          options.port > 65535)
        options.error = "--port needs a number from 0 to 65535, not " + std::string(value);
    } else {
      options.error = "unknown argument " + std::string(arg);
    }
    if (!options.error.empty()) break;
  }
  if (options.data_file.empty() && options.error.empty()) {
    options.data_folder = user_data_folder();
    if (!options.data_folder.empty())
      options.data_file =
          (std::filesystem::path(options.data_folder) / "estimates.sqlite").string();
  }
  return options;
}

bool is_loopback(const std::string& address) {
  return address.starts_with("127.") || address == "::1" || address == "localhost";
}

}  // namespace roof::web
