// The estimates' API, /api/estimates and /api/estimates/{id}, served from their store on the
// server's pool, in a build that keeps estimates (on estimate/).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "web/routes.h"

namespace roof::web {

// The store that the server's estimates are kept in.
struct EstimateStore;

// Opens the store of the file `path` for the server. nullptr with the reason in `error` when the
// file is refused.
std::shared_ptr<EstimateStore> open_estimate_store(const std::string& path, std::string& error);

// True when `target` is a path of the estimates' API; `route` then serves it from `store`.
bool estimate_route(EstimateStore* store, std::string_view method, std::string_view target,
                    Route& route);

}  // namespace roof::web
