/*
 * Tries the estimates' API, then the office's, then the page's router.
 */
#include "web/estimate_routes.h"
#include "web/office_routes.h"
#include "web/roofweb_router.h"

namespace roof::web {

http::Router roofweb_router(const std::string& data_file, std::string& error) {
  std::shared_ptr<EstimateStore> store = open_estimate_store(data_file, error);
  if (!store) return nullptr;
  // The router shares ownership of the store, so the pointer handed to both APIs stays valid as
  // long as the router lives.
  return [store, pages = page_router()](const http::RequestHead& head) {
    Route route;
    if (estimate_route(store.get(), head.method, head.target, route) ||
        office_route(store.get(), head.method, head.target, route))
      return route;
    return pages(head);
  };
}

}  // namespace roof::web
