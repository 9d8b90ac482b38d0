// The estimates' API, /api/estimates and /api/estimates/{id}, served from their store on the
// server's pool (estimate_routes.cc), or refused by a build that keeps no estimates
// (estimate_routes-none.cc).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "web/routes.h"

namespace roof::web {

// Opens the store of the file `path` for the server. nullptr with the reason in `error` when the
// file is refused; nullptr and no error in a build that keeps no estimates.
std::shared_ptr<EstimateStore> open_estimate_store(const std::string& path, std::string& error);

// True when `target` is a path of the estimates' API; `route` then serves it from `store`.
bool estimate_route(EstimateStore* store, std::string_view method, std::string_view target,
                    Route& route);

}  // namespace roof::web
