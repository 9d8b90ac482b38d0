// The operating system's side of the server (os-posix.cc, os-win32.cc): a listening socket's
// options, the machine's addresses, how many connections the process may hold, and giving freed
// memory back.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

namespace roof::http {

// On an open acceptor before it binds: lets it take its port again at once after the server's
// end, yet never while another server listens on it: a second ROOFWEB on the same port is
// refused, not handed half the clients.
void listen_alone(boost::asio::ip::tcp::acceptor& acceptor);

// The addresses of this machine's network interfaces that are up, as the system lists them.
std::vector<boost::asio::ip::address> interface_addresses();

// A socket address of the system's as Asio's, through Asio's own endpoint; none for a family
// other than IPv4 and IPv6.
inline std::optional<boost::asio::ip::address> address_of(const sockaddr* socket_address) {
  boost::asio::ip::tcp::endpoint endpoint;
  std::size_t size = socket_address->sa_family == AF_INET    ? sizeof(sockaddr_in)
                     : socket_address->sa_family == AF_INET6 ? sizeof(sockaddr_in6)
                                                             : 0;
  if (size == 0) return std::nullopt;
  std::memcpy(endpoint.data(), socket_address, size);
  endpoint.resize(size);
  return endpoint.address();
}

// Raises the process's limit of open files as far as the system lets it, and returns how many
// connections fit within it, beside the files the server itself keeps open.
std::size_t connections_allowed(std::size_t wanted);

// Has every large block (a body, an answer) taken from the system and given back when freed, so
// that large requests leave no heap behind them. Call once, before the server's threads start.
void return_large_blocks();

// Hands the memory that a large request freed back to the system, so that the process's size
// comes back to where it was.
void release_free_memory();

}  // namespace roof::http
