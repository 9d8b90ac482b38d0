// What a file must be before the store lets SQLite open it for writing: absent or empty (a new
// store), or a whole SQLite database. Nothing here writes.
#pragma once

#include <string>

namespace roof::estimate {

// Why the file at `path` is not to be opened ("... is not a database"), or "" when it may be.
std::string refusal_of_file(const std::string& path);

}  // namespace roof::estimate
