/*
 * Looks a page file up by scanning the table for an exact path, and tells a file's media type from
 * its ending.
 */
#include "web/page_files.h"

namespace roof::web {

const PageFile* find_page_file(std::string_view path) {
  if (path == "/") path = "/index.html";
  for (std::size_t i = 0; i < kPageFileCount; ++i)
    if (kPageFiles[i].path == path) return &kPageFiles[i];
  // The match is on the whole string: "/main.js?x=1" finds nothing.
  return nullptr;
}

const char* media_type_of(std::string_view path) {
  if (path.ends_with(".html")) return "text/html; charset=utf-8";
  if (path.ends_with(".css")) return "text/css; charset=utf-8";
  if (path.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (path.ends_with(".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace roof::web
