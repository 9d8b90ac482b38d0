// A ROOFWEB that already serves a port: a second start finds it there, opens the browser at it and
// ends, where another program that holds the port is reported as a port in use.
#pragma once

#include <string>
#include <vector>

namespace roof::web {

// The address at which a client on this machine reaches a server listening on `address`: the
// loopback address for a wildcard (0.0.0.0, ::), `address` itself otherwise.
std::string local_address(const std::string& address);

// The addresses at which other machines reach a server listening on `address`: for a wildcard,
// this machine's own (0.0.0.0: its IPv4 addresses, ::, its IPv6 ones), or local_address(address)
// when it has none; `address` itself otherwise.
std::vector<std::string> reachable_addresses(const std::string& address);

// The page's URL at `address` and `port`: an IPv6 address in brackets.
std::string page_url(const std::string& address, unsigned port);

// True when the server at `address` and `port` answers within about two seconds with ROOFWEB's
// Server field.
bool roofweb_serves(const std::string& address, unsigned port);

}  // namespace roof::web
