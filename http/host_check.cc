#include "http/host_check.h"

#include <string>

#include "http/http_text.h"

namespace roof::http {
namespace {

namespace ip = boost::asio::ip;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_port(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!is_digit(c)) return false;
  return true;
}

// An IPv4 client of a server on "::" comes as an IPv6 address that maps it: the same address.
ip::address plain(const ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return ip::make_address_v4(ip::v4_mapped, address.to_v6());
  return address;
}

// True when `literal` is the address `reached`, read as `make` reads it.
template <typename Make>
bool is_reached(std::string_view literal, const ip::address& reached, Make make) {
  boost::system::error_code error;
  auto address = make(std::string(literal), error);
  return !error && plain(ip::address(address)) == plain(reached);
}

ip::address_v4 read_v4(const std::string& text, boost::system::error_code& error) {
  return ip::make_address_v4(text, error);
}

ip::address_v6 read_v6(const std::string& text, boost::system::error_code& error) {
  return ip::make_address_v6(text, error);
}

}  // namespace

bool is_own_host(std::string_view host, std::string_view machine_name, const ip::address& reached) {
  std::string_view name = host;
  if (host.starts_with('[')) {
    std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && !(after.front() == ':' && is_port(after.substr(1)))) return false;
    return is_reached(host.substr(1, close - 1), reached, read_v6);
  }
  std::size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) {
    if (!is_port(name.substr(colon + 1))) return false;
    name = name.substr(0, colon);
  }
  if (name.ends_with('.')) name.remove_suffix(1);
  // A machine without a name is not named by an empty Host.
  return is_reached(name, reached, read_v4) || same_text(name, "localhost") ||
         (!name.empty() && same_text(name, machine_name));
}

}  // namespace roof::http
