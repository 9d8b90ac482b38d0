// A build without SQLite keeps no estimates: their paths say so.
#include "http/http_text.h"
#include "web/roofweb_router.h"
#include "web/routes.h"

namespace roof::web {

http::Router roofweb_router(const std::string&, std::string& error) {
  error.clear();
  return [pages = page_router()](const http::RequestHead& head) {
    std::string_view path = http::split_target(head.target).path;
    if (path == "/api/estimates" || path.starts_with("/api/estimates/") || path == "/api/office" ||
        path == "/api/office/seal")
      return refused(404, "no_store", "this build of ROOFWEB keeps no estimates");
    return pages(head);
  };
}

}  // namespace roof::web
