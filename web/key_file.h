// The server's key on the office network, kept in a file beside the database that the user alone
// may read: made at the first start, the same at every start after it.
#pragma once

#include <string>

namespace roof::web {

// The key file's name, in the folder of the database.
inline constexpr const char* kKeyFileName = "roofweb.key";

struct KeyFile {
  std::string key;    // the key's text, or empty when `error` says why there is none
  std::string error;  // for the user: what is wrong with which file, and what to do
};

// Reads the key of the file at `path` (UTF-8), or makes one of the system's random bytes and
// writes it there when there is no such file. A file that others may read, or that holds no key,
// is refused and left as it is.
KeyFile read_or_make_key(const std::string& path);

// The path of the key file beside the database file `data_file`.
std::string key_file_beside(const std::string& data_file);

}  // namespace roof::web
