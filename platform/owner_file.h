// Files that the user who runs the program alone may read and change: the key it makes, and the
// data a library writes by name (SQLite's database).
#pragma once

#include <string>

namespace platform {

// Creates the file at `path`, which must not exist, readable and writable by the user alone (0600
// on POSIX, an access list of the user alone on Windows), holding `content`. Returns "" or why it
// could not; a file that could not be written whole is removed.
std::string create_private_file(const std::string& path, const std::string& content);

// Keeps the file at `path` to its owner. When it is missing and `make_when_missing`: made empty,
// readable and writable by the user alone (0600 on POSIX; on Windows, an access list of the user
// alone). On POSIX, a plain file that the user owns and that others may read or change loses the
// others' bits (0644 becomes 0600, 0444 becomes 0400). Anything else is left as it is, for the
// caller's own opening of it to tell what is wrong.
void keep_to_owner(const std::string& path, bool make_when_missing);

}  // namespace platform
