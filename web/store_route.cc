/*
 * Wraps a store handler in a route whose compute step turns the store's and the figures'
 * exceptions into error answers. Other exceptions pass through to whatever runs the route.
 */
#include "web/store_route.h"

#include "estimate/arithmetic.h"

namespace roof::web {

Route store_route(EstimateStore* estimates, StoreServe serve) {
  Route route;
  route.on_pool = true;
  // The handler is moved into the closure, but the estimates are held by bare pointer: they must
  // outlive the route, with a store in place before a request runs.
  route.compute = [estimates, serve = std::move(serve)](std::string_view body) {
    try {
      return serve(*estimates->store, body);
    } catch (const estimate::StoreError& failure) {
      if (failure.full)
        return error_answer(507, "disk_full",
                            std::string("the disk of the estimates is full, so nothing was "
                                        "changed; what was saved before stays (") +
                                failure.what() + ")");
      return error_answer(500, "store_fault", failure.what());
    } catch (const estimate::FiguresTooLarge& refusal) {
      return error_answer(400, "amount_too_large", refusal.what(), {{"limit", estimate::kMaxYen}});
    } catch (const estimate::FiguresBelowZero& refusal) {
      return error_answer(400, "negative_total", refusal.what());
    }
  };
  return route;
}

}  // namespace roof::web
