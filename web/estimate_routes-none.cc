// A build without SQLite keeps no estimates: their paths say so.
#include "http/http_text.h"
#include "web/estimate_routes.h"

namespace roof::web {

using http::split_target;

struct EstimateStore {};

std::shared_ptr<EstimateStore> open_estimate_store(const std::string&, std::string& error) {
  error.clear();
  return nullptr;
}

bool estimate_route(EstimateStore*, std::string_view, std::string_view target, Route& route) {
  std::string_view path = split_target(target).path;
  if (path != "/api/estimates" && !path.starts_with("/api/estimates/")) return false;
  route = refused(404, "this build of ROOFWEB keeps no estimates");
  return true;
}

}  // namespace roof::web
