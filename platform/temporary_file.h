// A new empty file in the system's temporary folder, for a library that opens files by name.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Makes the file under a name no other file has, beginning with `prefix`, and answers its path as
// the C library's fopen and remove take it (on Windows, in the system's ANSI code page), or none
// when no such file can be made. The caller removes it (std::remove).
std::optional<std::string> make_temporary_file(const std::string& prefix);

}  // namespace platform
