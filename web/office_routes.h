// The office's settings in the API, /api/office, its seal /api/office/seal and the prices it last
// saved /api/office/prices, served from the store of the estimates on the server's pool, with the
// same rules of who may change them.
#pragma once

#include <string_view>

#include "web/routes.h"

namespace roof::web {

struct EstimateStore;

// True when `target` is a path of the office's settings; `route` then serves it from `store`.
bool office_route(EstimateStore* store, std::string_view method, std::string_view target,
                  Route& route);

}  // namespace roof::web
