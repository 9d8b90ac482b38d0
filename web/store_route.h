// The routes that wait on ROOFWEB's store of estimates and the office's settings: run on the
// server's pool, the store's failures answered as the API's errors.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "estimate/store.h"
#include "web/routes.h"

namespace roof::web {

// The store that the server's estimates are kept in: open_estimate_store makes none without it.
struct EstimateStore {
  std::unique_ptr<estimate::Store> store;
};

// What a route of the store answers, from the store and the request's body.
using StoreServe = std::function<Answer(estimate::Store& store, std::string_view body)>;

// Runs `serve` on the store, on the pool; a failure of the database is the server's, 500, but for
// a full disk: 507, since no try succeeds before someone makes room, which a 503's Retry-After
// would promise. An estimate whose figures pass their bound is 400 amount_too_large.
Route store_route(EstimateStore* estimates, StoreServe serve);

}  // namespace roof::web
