/*
 * Lets mkstemp create the file in the temporary folder, so that name and file come into being in
 * one step.
 */
#include "platform/temporary_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::optional<std::string> make_temporary_file(const std::string& prefix) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return std::nullopt;
  std::string path = (folder / (prefix + "XXXXXX")).string();
  // Overwrites the six X's in place; `path` then holds the real name.
  int descriptor = mkstemp(path.data());
  if (descriptor < 0) return std::nullopt;
  close(descriptor);
  return path;
}

}  // namespace platform
