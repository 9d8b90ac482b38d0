// The tests' one client of ROOFWEB for ordinary requests: each on a connection of its own, its
// answer's status, header fields and body, as it came and as JSON. Every wait has a deadline, so a
// server that hangs fails the test in seconds. Bytes that no client would send go by raw_http.h.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/raw_http.h"

namespace roof_test {

// Header fields of a request: name and value, in the order they are sent.
using Fields = std::vector<std::pair<std::string, std::string>>;

// An answer of the server.
struct Reply {
  int status = 0;  // 0 unless the whole answer came before the deadline
  std::vector<std::pair<std::string, std::string>> headers;
  std::string text;     // the body as it came
  nlohmann::json body;  // the body as JSON; discarded when it is none

  bool complete() const { return status != 0; }
  // The value of the first header field of `name` (any case), or "".
  std::string header(std::string_view name) const;
};

// The answer that raw_http read, as a Reply: a cut-off one has status 0.
Reply reply_of(const HttpReply& answer);

// ROOFWEB listening on `port` of `address`, named in each request's Host as `host` (address:port
// when it is empty). Each request says Connection: close.
struct RoofWebClient {
  int port = 0;
  std::string address = "127.0.0.1";
  std::string host = "";
  Millis deadline = Millis(10000);  // for the request's sending, and again for its answer

  // `method` on `path` with the header fields `fields` and, unless it is empty, `body`: JSON unless
  // `fields` name its Content-Type.
  Reply request(const std::string& method, const std::string& path, const std::string& body = "",
                const Fields& fields = {}) const;

  Reply get(const std::string& path, const Fields& fields = {}) const;
  Reply post(const std::string& path, const std::string& body, const Fields& fields = {}) const;
  Reply put(const std::string& path, const std::string& body, const Fields& fields = {}) const;
  Reply remove(const std::string& path, const Fields& fields = {}) const;  // DELETE
};

}  // namespace roof_test
