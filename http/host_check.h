// Which Host a request may name. A page of another site can make the browser send requests to a
// local server by a name of its own that it points at 127.0.0.1 (DNS rebinding); such a request
// still names that site in its Host header, and is refused. So is an address that is not the one
// the request came to: it names another machine.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <string_view>

namespace roof::http {

// True when the Host header `host` (with or without its port) names this machine: "localhost",
// `machine_name`, the name the system gives this machine, or an IPv4 or bracketed IPv6 address
// that is `reached`, the address of this machine that the request's connection came to.
bool is_own_host(std::string_view host, std::string_view machine_name,
                 const boost::asio::ip::address& reached);

}  // namespace roof::http
