// Which Host a request may name. A page of another site can make the browser send requests to a
// local server by a name of its own that it points at 127.0.0.1 (DNS rebinding); such a request
// still names that site in its Host header, and is refused.
#pragma once

#include <string_view>

namespace roof::web {

// True when the Host header `host` (with or without its port) names this machine: an IPv4 or
// bracketed IPv6 address, "localhost", or `machine_name`, the name the system gives this machine.
bool is_own_host(std::string_view host, std::string_view machine_name);

}  // namespace roof::web
