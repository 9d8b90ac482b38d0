// HTTP/1.1 spoken by hand over a TCP connection to 127.0.0.1, so that a test can send what no
// client library would (malformed heads, bodies that never end, a byte at a time) and see exactly
// what comes back; every wait has a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roof_test {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// The value of the first of `fields` named `name` (any case), or null.
const std::string* field_named(const std::vector<std::pair<std::string, std::string>>& fields,
                               std::string_view name);

// One answer as read from the wire.
struct HttpReply {
  int status = 0;  // 0: no status line came
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool complete = false;  // the head and the whole body came
  bool closed = false;    // the server closed the connection while (or before) it was read

  // The value of the first header of `name` (any case), or "".
  std::string header(std::string_view name) const;
  bool has_header(std::string_view name) const;
};

// A TCP connection to port of 127.0.0.1 (or of another IPv4 address of this machine, in a network
// of the test's own), closed when it goes.
class Connection {
 public:
  explicit Connection(int port, const std::string& host_address = "127.0.0.1");
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&&) = delete;
  Connection(const Connection&) = delete;

  bool is_open() const { return fd_ >= 0; }

  // Sends every byte before `timeout`; false when the server stops taking them or has gone.
  bool send(std::string_view bytes, Millis timeout = Millis(5000));

  // Reads one answer (a 1xx one alone, without a body); the body by its Content-Length, by its
  // chunks, or up to the close. Gives up at `timeout` with what came so far.
  HttpReply read_reply(Millis timeout = Millis(5000));

  // True when the server closes the connection before `timeout`; the bytes that came before the
  // close are added to `bytes`.
  bool closes_within(Millis timeout, std::string* bytes = nullptr);

  // True when a byte of an answer, or the close, comes before `timeout`.
  bool answers_within(Millis timeout);

  // Ends the connection with a reset rather than an orderly close.
  void reset();

 private:
  // Reads what is there, waiting until `deadline`; false at the close, an error or the deadline.
  bool fill(Clock::time_point deadline);
  bool read_line(std::string& line, Clock::time_point deadline);
  bool read_bytes(std::size_t count, std::string& to, Clock::time_point deadline);

  int fd_ = -1;
  std::string pending_;  // bytes read but not yet taken
  bool peer_closed_ = false;
};

// The bytes of a request: its line, `Host`, the `headers` as given and, when there is a body, its
// Content-Length (unless `headers` has a framing of its own).
std::string http_request(const std::string& method, const std::string& path,
                         const std::string& host, const std::string& headers = "",
                         const std::string& body = "");

// The bytes of `body` as one chunk and the last chunk.
std::string chunked(const std::string& body);

// Sends `bytes` on a fresh connection and reads one answer.
HttpReply exchange(int port, const std::string& bytes, Millis timeout = Millis(5000),
                   const std::string& host_address = "127.0.0.1");

}  // namespace roof_test
