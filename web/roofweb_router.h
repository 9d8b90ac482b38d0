// ROOFWEB's router: the page's files, the shapes and the computations (web/routes.h), and the
// estimates' API in front of them on the store of the data file where this build keeps estimates
// (roofweb_router-store.cc); a build without them answers their paths 404
// (roofweb_router-pages.cc).
#pragma once

#include <string>

#include "http/route.h"

namespace roof::web {

// The router on the estimates of `data_file`; an empty router with the reason in `error` when
// their file is refused. A build without estimates takes `data_file` and leaves it unused.
http::Router roofweb_router(const std::string& data_file, std::string& error);

}  // namespace roof::web
