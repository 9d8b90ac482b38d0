#include "web/running_server.h"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

#include "http/os.h"
#include "http/server.h"

namespace roof::web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using beast::error_code;
using roof::http::interface_addresses;
using roof::http::kServerName;

// Long enough for a busy server on this machine; short enough that a program that holds the port
// and never answers keeps the user waiting no longer than this.
constexpr std::chrono::seconds kAskTime{2};

std::string url_host(const std::string& address) {
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

}  // namespace

std::string local_address(const std::string& address) {
  if (address == "0.0.0.0") return "127.0.0.1";
  if (address == "::") return "::1";
  return address;
}

std::vector<std::string> reachable_addresses(const std::string& address) {
  if (address != "0.0.0.0" && address != "::") return {address};
  // Each once, of the family listened on: no loopback address (127.x.x.x, ::1), which no other
  // machine reaches, and no IPv6 link-local one (fe80::), which a browser's address cannot name
  // without its interface.
  bool ipv6 = address == "::";
  std::vector<std::string> own;
  for (const asio::ip::address& mine : interface_addresses()) {
    std::string text = mine.to_string();
    if (mine.is_v6() == ipv6 && !mine.is_loopback() && !(ipv6 && mine.to_v6().is_link_local()) &&
        std::find(own.begin(), own.end(), text) == own.end())
      own.push_back(text);
  }
  if (own.empty()) own.push_back(local_address(address));
  return own;
}

std::string page_url(const std::string& address, unsigned port) {
  return "http://" + url_host(address) + ":" + std::to_string(port) + "/";
}

bool roofweb_serves(const std::string& address, unsigned port) {
  asio::io_context io;
  error_code error;
  auto endpoints =
      asio::ip::tcp::resolver(io).resolve(local_address(address), std::to_string(port), error);
  if (error) return false;
  // The list of shapes: a small answer that every ROOFWEB gives, to a Host it accepts.
  http::request<http::empty_body> request(http::verb::get, "/api/shapes", 11);
  request.set(http::field::host, url_host(local_address(address)) + ":" + std::to_string(port));
  request.keep_alive(false);
  beast::tcp_stream stream(io);
  beast::flat_buffer buffer;
  http::response_parser<http::empty_body> head;
  bool found = false;
  // One deadline for the whole exchange: it closes the connection, which ends each step.
  stream.expires_after(kAskTime);
  stream.async_connect(endpoints, [&](error_code fault, const auto&) {
    if (fault) return;
    http::async_write(stream, request, [&](error_code fault, std::size_t) {
      if (fault) return;
      http::async_read_header(stream, buffer, head, [&](error_code fault, std::size_t) {
        found = !fault && head.get()[http::field::server] == kServerName;
      });
    });
  });
  io.run();
  return found;
}

}  // namespace roof::web
