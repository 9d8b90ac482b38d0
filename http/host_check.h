// Which Host a request may name. A page of another site can make the browser send requests to a
// local server by a name of its own that it points at 127.0.0.1 (DNS rebinding); such a request
// still names that site in its Host header, and is refused. So is an address that is not the one
// the request came to: it names another machine.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string_view>

namespace roof::http {

// A Host field as it names a server: a name, an IPv4 address, or an IPv6 address in brackets, and
// its port.
struct HostField {
  std::string_view name;  // without the brackets of an IPv6 address, nor the dot that may end it
  bool bracketed = false;
  unsigned port = 80;  // when the field names none
};

// `host` read as a Host field: NAME, NAME:PORT, [IPV6] or [IPV6]:PORT, the port 1 to 5 digits of at
// most 65535; none when it is not one.
std::optional<HostField> read_host(std::string_view host);

// True when `host` names this machine, whatever its port: "localhost", `machine_name`, the name
// the system gives this machine, or an IPv4 or bracketed IPv6 address that is `reached`, the
// address of this machine that the request's connection came to.
bool is_own_host(const HostField& host, std::string_view machine_name,
                 const boost::asio::ip::address& reached);

}  // namespace roof::http
