#include "http/host_check.h"

#include <charconv>
#include <string>

#include "http/http_text.h"

namespace roof::http {
namespace {

namespace ip = boost::asio::ip;

// The port of "NAME:PORT" after its colon: 1 to 5 digits, no sign, at most 65535.
std::optional<unsigned> read_port(std::string_view digits) {
  unsigned port = 0;
  if (digits.empty() || digits.size() > 5 || digits.front() < '0' || digits.front() > '9')
    return std::nullopt;
  auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (fault != std::errc() || end != digits.data() + digits.size() || port > 65535)
    return std::nullopt;
  return port;
}

// An IPv4 client of a server on "::" comes as an IPv6 address that maps it: the same address.
ip::address plain(const ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return ip::make_address_v4(ip::v4_mapped, address.to_v6());
  return address;
}

// True when the host's name is an address, of the family that its brackets say, and is `reached`.
bool is_reached(const HostField& host, const ip::address& reached) {
  boost::system::error_code error;
  ip::address address = ip::make_address(std::string(host.name), error);
  return !error && address.is_v6() == host.bracketed && plain(address) == plain(reached);
}

}  // namespace

std::optional<HostField> read_host(std::string_view host) {
  HostField field;
  std::string_view after;
  if (host.starts_with('[')) {
    std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    field.name = host.substr(1, close - 1);
    field.bracketed = true;
    after = host.substr(close + 1);
  } else {
    std::size_t colon = host.find(':');
    field.name = host.substr(0, colon);
    after = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
    if (field.name.ends_with('.')) field.name.remove_suffix(1);
  }
  if (after.empty()) return field;
  std::optional<unsigned> port = after.front() == ':' ? read_port(after.substr(1)) : std::nullopt;
  if (!port) return std::nullopt;
  field.port = *port;
  return field;
}

bool is_own_host(const HostField& host, std::string_view machine_name, const ip::address& reached) {
  if (host.bracketed) return is_reached(host, reached);
  // A machine without a name is not named by an empty Host.
  return is_reached(host, reached) || same_text(host.name, "localhost") ||
         (!host.name.empty() && same_text(host.name, machine_name));
}

}  // namespace roof::http
