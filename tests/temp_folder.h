// A folder of a test's own in the system's temporary folder, removed with all it holds at its end.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace roof_test {

// Its name is random, since the tests of other processes make theirs in the same place at the
// same time.
struct TempFolder {
  std::filesystem::path path;

  explicit TempFolder(const std::string& prefix) {
    std::random_device random;
    do {
      path = std::filesystem::temp_directory_path() /
             (prefix + std::to_string(random()) + "-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The path of `name` in the folder.
  std::string file(const char* name) const { return (path / name).string(); }
};

}  // namespace roof_test
