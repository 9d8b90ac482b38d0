// A build without SQLite keeps no estimates: their paths say so.
#include "web/estimate_routes.h"
#include "web/http_text.h"

namespace roof::web {

struct EstimateStore {};

std::shared_ptr<EstimateStore> open_estimate_store(const std::string&, std::string& error) {
  error.clear();
  return nullptr;
}

bool estimate_route(EstimateStore*, std::string_view, std::string_view target, Route& route) {
  std::string_view path = split_target(target).path;
  if (path != "/api/estimates" && !path.starts_with("/api/estimates/")) return false;
  route = Route{};
  route.refusal = error_answer(404, "no_store", "this build of ROOFWEB keeps no estimates");
  return true;
}

}  // namespace roof::web
