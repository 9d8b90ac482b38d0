/*
 * A small HTTP/1 client for tests, built on a socket that never blocks, with each wait bounded by
 * a deadline. fill() moves received bytes into pending_, and the line and byte readers take them
 * from its front, so bytes after one reply stay there for the next read on the same connection.
 * read_reply() puts these together: status line, header fields, then a body framed by chunks, by
 * length or by the close. A descriptor of -1 stands for no connection, and sending or receiving
 * then simply fails.
 */
#include "tests/raw_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "http/http_text.h"

namespace roof_test {
namespace {

// Setting bit 0x20 folds ASCII letters to lower case, 'C' (0x43) to 'c' (0x63), and leaves '-'
// (0x2d) as it is.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

int millis_until(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  // Clamped to 0 because poll takes a negative timeout as waiting without limit.
  return left < 0 ? 0 : static_cast<int>(left);
}

// An interrupted poll starts again with only the time left. True also covers an error or hang-up
// on the socket, so the caller must learn the result from its next call.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  int n;
  while ((n = poll(&p, 1, millis_until(deadline))) < 0 && errno == EINTR) {
  }
  return n > 0;
}

// A plain decimal number, or -1.
long long decimal(std::string_view text) {
  // Eighteen digits stay below 2^63, so the sum cannot overflow.
  if (text.empty() || text.size() > 18) return -1;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The size in a chunk's first line, or -1. An extension from ';' on is dropped: "1a;x" gives 1 *
// 16 + 10 = 26. Fifteen hex digits are 60 bits, which fit.
long long hex_size(std::string_view text) {
  std::size_t end = text.find(';');
  text = text.substr(0, end);
  if (text.empty() || text.size() > 15) return -1;
  long long value = 0;
  for (char c : text) {
    int digit = roof::http::hex_digit(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

// With repeated fields the first one wins. The pointer leads into `fields` and holds only while
// that vector is unchanged.
const std::string* field_named(const std::vector<std::pair<std::string, std::string>>& fields,
                               std::string_view name) {
  for (const auto& [n, v] : fields)
    if (same_name(n, name)) return &v;
  return nullptr;
}

// An absent field and one with an empty value both give ""; has_header() tells them apart.
std::string HttpReply::header(std::string_view name) const {
  const std::string* value = field_named(headers, name);
  return value != nullptr ? *value : "";
}

bool HttpReply::has_header(std::string_view name) const {
  return field_named(headers, name) != nullptr;
}

Connection::Connection(int port, const std::string& host_address) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host_address.c_str(), &address.sin_addr);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return;
  int error = 0;
  socklen_t size = sizeof error;
  // A connect under way turns the socket writable whether it succeeds or fails, so SO_ERROR has to
  // be read to know which.
  if (errno == EINPROGRESS && wait_for(fd_, POLLOUT, Clock::now() + Millis(5000)) &&
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
    return;
  close(fd_);
  fd_ = -1;
}

Connection::~Connection() {
  if (fd_ >= 0) close(fd_);
}

Connection::Connection(Connection&& other) noexcept
    : fd_(other.fd_), pending_(std::move(other.pending_)), peer_closed_(other.peer_closed_) {
  // The moved-from object must lose the descriptor, or its destructor would close the one now
  // owned here.
  other.fd_ = -1;
}

// False can come after part of the bytes went out. MSG_NOSIGNAL makes a peer that has gone an
// error return instead of a SIGPIPE.
bool Connection::send(std::string_view bytes, Millis timeout) {
  if (fd_ < 0) return false;
  Clock::time_point deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!wait_for(fd_, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// True as soon as any bytes arrive; on false, peer_closed_ tells a close from a passed deadline.
// It receives before it waits, so bytes already here are taken even when the deadline is over.
bool Connection::fill(Clock::time_point deadline) {
  if (fd_ < 0 || peer_closed_) return false;
  while (true) {
    char block[65536];
    ssize_t n = recv(fd_, block, sizeof block, 0);
    if (n > 0) {
      pending_.append(block, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (wait_for(fd_, POLLIN, deadline)) continue;
      return false;
    }
    peer_closed_ = true;  // the close, or a reset
    return false;
  }
}

// The search runs over all of pending_, so a CR LF split between two receives is still found. On
// failure the partial line stays pending.
bool Connection::read_line(std::string& line, Clock::time_point deadline) {
  std::size_t end;
  while ((end = pending_.find("\r\n")) == std::string::npos)
    if (!fill(deadline)) return false;
  line = pending_.substr(0, end);
  pending_.erase(0, end + 2);
  return true;
}

// All or nothing: when fewer than `count` bytes come, `to` is untouched and what did arrive stays
// pending.
bool Connection::read_bytes(std::size_t count, std::string& to, Clock::time_point deadline) {
  while (pending_.size() < count)
    if (!fill(deadline)) return false;
  to.append(pending_, 0, count);
  pending_.erase(0, count);
  return true;
}

HttpReply Connection::read_reply(Millis timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  HttpReply reply;
  std::string line;
  auto done = [&](bool complete) {
    reply.complete = complete;
    // Tells only of a close already seen while reading; closes_within() waits for one.
    reply.closed = peer_closed_ && pending_.empty();
    return reply;
  };
  if (!read_line(line, deadline)) return done(false);
  // "HTTP/1.1 200" is 12 characters: nine up to and including the space, then the three digits of
  // the status.
  if (line.size() < 12 || !line.starts_with("HTTP/1.")) return done(false);
  reply.status = static_cast<int>(decimal(line.substr(9, 3)));
  while (true) {
    if (!read_line(line, deadline)) return done(false);
    if (line.empty()) break;
    std::size_t colon = line.find(':');
    std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    reply.headers.emplace_back(line.substr(0, colon), value);
  }
  // These statuses carry no body whatever their fields say, so a 304 with a Content-Length must
  // not wait for bytes. A 100 is returned as a reply of its own, and the next call reads the final
  // one.
  if (reply.status / 100 == 1 || reply.status == 204 || reply.status == 304) return done(true);
  // Tested before Content-Length, so chunks win when both are given. For "5", "hello", "0" on
  // their lines, 5 bytes are read, read_line takes the CR LF behind them, and the size 0 ends the
  // loop.
  if (same_name(reply.header("Transfer-Encoding"), "chunked")) {
    while (true) {
      if (!read_line(line, deadline)) return done(false);
      long long size = hex_size(line);
      if (size < 0) return done(false);
      if (size == 0) break;
      if (!read_bytes(static_cast<std::size_t>(size), reply.body, deadline) ||
          !read_line(line, deadline))
        return done(false);
    }
    while (read_line(line, deadline) && !line.empty()) {
    }
    return done(true);
  }
  if (reply.has_header("Content-Length")) {
    long long length = decimal(reply.header("Content-Length"));
    if (length < 0) return done(false);
    return done(read_bytes(static_cast<std::size_t>(length), reply.body, deadline));
  }
  // Without framing the body runs until the peer closes, so the reply is complete only if that
  // happens before the deadline.
  while (fill(deadline)) {
  }
  reply.body = std::move(pending_);
  pending_.clear();
  return done(peer_closed_);
}

// Whatever arrives before the close is taken out of pending_ and handed to `bytes`, also when the
// result is false.
bool Connection::closes_within(Millis timeout, std::string* bytes) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (fill(deadline)) {
  }
  if (bytes != nullptr) bytes->append(pending_);
  pending_.clear();
  return peer_closed_;
}

// A close counts as an answer too. The bytes stay pending, so read_reply() can still read them.
bool Connection::answers_within(Millis timeout) {
  if (pending_.empty()) fill(Clock::now() + timeout);
  return !pending_.empty() || peer_closed_;
}

void Connection::reset() {
  if (fd_ < 0) return;
  // Lingering for 0 seconds makes close send a reset and drop unsent data instead of closing in
  // the normal way.
  linger no_linger{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &no_linger, sizeof no_linger);
  close(fd_);
  fd_ = -1;
}

// Each line in `headers` must bring its own CR LF. A Content-Length is added only for a body whose
// framing `headers` does not name, so a test can send a length of its own choice.
std::string http_request(const std::string& method, const std::string& path,
                         const std::string& host, const std::string& headers,
                         const std::string& body) {
  std::string bytes = method + " " + path + " HTTP/1.1\r\nHost: " + host + "\r\n" + headers;
  bool framed = headers.find("Content-Length:") != std::string::npos ||
                headers.find("Transfer-Encoding:") != std::string::npos;
  if (!body.empty() && !framed) bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return bytes + "\r\n" + body;
}

std::string chunked(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  // The body goes as one chunk: "hello" becomes "5\r\nhello\r\n0\r\n\r\n". An empty body gets only
  // the closing part, since a chunk of size 0 already means the end.
  return (body.empty() ? "" : size + body + "\r\n") + "0\r\n\r\n";
}

HttpReply exchange(int port, const std::string& bytes, Millis timeout,
                   const std::string& host_address) {
  Connection c(port, host_address);
  // The result is not looked at: a server may answer and close before taking the whole request,
  // and that reply is still read. Sending and reading each get the full timeout.
  c.send(bytes, timeout);
  return c.read_reply(timeout);
}

}  // namespace roof_test
