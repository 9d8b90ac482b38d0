/*
 * Reads the command line in one pass that ends at the first error, and leaves the default
 * database's path to settle_data_file(), a later step on the same options. Parsing alone thus
 * makes no folder, and an empty data_file tells the second step that --data named none.
 */
#include "web/roofweb_options.h"

#include <charconv>
#include <string_view>

#include "web/os.h"

namespace roof::web {

WebOptions parse_web_options(const std::vector<std::string>& arguments) {
  WebOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view arg = arguments[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--no-browser") {
      options.browser = false;
    } else if ((arg == "--listen" || arg == "--port" || arg == "--data") &&
               i + 1 == arguments.size()) {
      // Caught ahead of the branches below, whose ++i would otherwise step past the last argument.
      options.error = std::string(arg) + " needs a value";
    } else if (arg == "--listen") {
      options.address = arguments[++i];
    } else if (arg == "--data") {
      options.data_file = arguments[++i];
      if (options.data_file.empty()) options.error = "--data needs a file's name";
    } else if (arg == "--port") {
      std::string_view value = arguments[++i];
      // from_chars stops at the first character that is no digit, so "80x" is refused by `end`, ""
      // by `fault`, and "70000", which fits an int, by the range.
      auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), options.port);
      if (fault != std::errc() || end != value.data() + value.size() || options.port < 0 ||
          options.port > 65535)
        options.error = "--port needs a number from 0 to 65535, not " + std::string(value);
    } else {
      options.error = "unknown argument " + std::string(arg);
    }
    // The first error is the one reported; the arguments after it are not read.
    if (!options.error.empty()) break;
  }
  return options;
}

std::string settle_data_file(WebOptions& options) {
  if (!options.data_file.empty()) return "";
  std::string folder = user_data_folder();
  if (folder.empty())
    return "the system names no data folder of this user: name the database with --data FILE";
  std::string error = make_private_folder(folder);
  if (!error.empty()) return "cannot make the data folder " + error;
  options.data_file = folder + path_separators()[0] + kDataFileName;
  return "";
}

bool is_loopback(const std::string& address) {
  return address.starts_with("127.") || address == "::1" || address == "localhost";
}

}  // namespace roof::web
