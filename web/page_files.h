// The page's files (HTML, style sheet, JavaScript modules), compiled into the server.
#pragma once

#include <cstddef>
#include <string_view>

namespace roof::web {

struct PageFile {
  const char* path;  // as requested, "/index.html"
  std::string_view bytes;
};

// Every file, made from the folder page/ at build time.
extern const PageFile kPageFiles[];
extern const std::size_t kPageFileCount;

// The file served at `path`, "/" being the page itself, or nullptr.
const PageFile* find_page_file(std::string_view path);

// The media type of a file by the ending of its name.
const char* media_type_of(std::string_view path);

}  // namespace roof::web
