/*
 * Judges a Host by its form and by fixed names, looking nothing up. is_own_host takes off the
 * port, then a closing dot, and tests what is left as an IPv4 address, "localhost" or the
 * machine's name. A bracketed host is settled apart, since its own colons would pass for the
 * port's.
 */
#include "web/host_check.h"

#include "web/http_text.h"

namespace roof::web {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Four decimal numbers from 0 to 255 between dots.
bool is_ipv4_address(std::string_view name) {
  int parts = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    // Three digits at most keep value within 999; a fourth then stands where a dot or the end must
    // be.
    while (digits < name.size() && is_digit(name[digits]) && digits < 3)
      value = value * 10 + (name[digits++] - '0');
    if (digits == 0 || value > 255) return false;
    name.remove_prefix(digits);
    if (++parts == 4) return name.empty();
    if (name.empty() || name.front() != '.') return false;
    name.remove_prefix(1);
  }
}

bool is_port(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!is_digit(c)) return false;
  return true;
}

// Hex digits, colons and dots within the brackets.
bool is_ipv6_address(std::string_view name) {
  // Without a colon, hex letters alone, as in "[cafe]", would pass.
  if (name.find(':') == std::string_view::npos) return false;
  for (char c : name)
    if (!is_digit(c) && c != ':' && c != '.' && !((c | 0x20) >= 'a' && (c | 0x20) <= 'f'))
      return false;
  return true;
}

}  // namespace

bool is_own_host(std::string_view host, std::string_view machine_name) {
  std::string_view name = host;
  if (host.starts_with('[')) {
    std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && !(after.front() == ':' && is_port(after.substr(1)))) return false;
    return is_ipv6_address(host.substr(1, close - 1));
  }
  // The last colon counts: "localhost:8470:1" leaves "localhost:8470", which matches no name.
  std::size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) {
    if (!is_port(name.substr(colon + 1))) return false;
    name = name.substr(0, colon);
  }
  if (name.ends_with('.')) name.remove_suffix(1);
  // A machine without a name is not named by an empty Host.
  return is_ipv4_address(name) || same_text(name, "localhost") ||
         (!name.empty() && same_text(name, machine_name));
}

}  // namespace roof::web
