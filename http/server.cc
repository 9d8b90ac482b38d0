#include "http/server.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "http/deadline.h"
#include "http/held_bytes.h"
#include "http/http_head.h"
#include "http/http_request.h"
#include "http/os.h"
#include "http/server_limits.h"

namespace roof::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace beast_http = beast::http;
using tcp = asio::ip::tcp;
using beast::error_code;

// A body above this size was large enough that its memory is worth handing back once answered.
constexpr std::size_t kLargeBody = 64 * 1024;
// A body of a few rows costs less to compute at once than to hand over to the pool and back: a
// millisecond at most even as drawings, which a request of the page's is.
constexpr std::size_t kInlineBody = 512;
// Seconds that a refused client may go on sending before its connection is closed, so that it
// reads the refusal instead of a reset.
constexpr int kLingerSeconds = 2;
// Bytes of a next request that a connection buffers beyond a header block.
constexpr std::size_t kReadBufferBytes = 4 * kMaxHeaderBytes;

// The route's answer; a failure inside the server is that request's 500, never the server's end.
Answer answer_safely(const Route& route, std::string_view body) {
  try {
    return answer_of(route, body);
  } catch (const std::exception&) {
    return error_answer(500, "server_fault", "the request failed inside the server");
  }
}

}  // namespace

// What the server and its connections share.
struct ServerState {
  Router router;
  AdmissionPolicy policy;
  unsigned port = 0;
  std::size_t max_connections = 0;
  std::atomic<std::size_t> connections{0};
  ByteBound held{kMaxHeldBytes};
  bool listening = false;

  // Declared after what the connections use, so that connections still pending when the server
  // ends are destroyed before it.
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer accept_retry{io};
  asio::thread_pool compute{std::clamp(std::thread::hardware_concurrency(), 2u, 8u)};

  void accept();
};

namespace {

using std::chrono::seconds;

// The interim answer to a request that waits for it before it sends its body.
const beast_http::response<beast_http::empty_body> kContinue{beast_http::status::continue_, 11};

// One client's connection: it waits for a request, reads its head and body within their bounds
// and deadlines, has it answered, writes the answer, and waits for the next. Everything but the
// computation runs on the I/O thread.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(ServerState& server, tcp::socket socket)
      : server_(server), socket_(std::move(socket)), deadline_(socket_) {
    ++server_.connections;
    error_code unknown;  // then no address is the one it came to
    arrival_ = {socket_.local_endpoint(unknown).address(), server_.port};
  }
  ~Connection() { --server_.connections; }

  void start() {
    deadline_.watch(weak_from_this());
    wait_for_request();
  }

 private:
  // Waits for the first byte of a request with no buffer: an idle connection costs its socket.
  void wait_for_request() {
    buffer_.shrink_to_fit();
    deadline_.set(seconds(kIdleSeconds));
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code error) {
      if (error || self->deadline_.passed()) return self->close();
      self->read_head();
    });
  }

  void read_head() {
    parser_.emplace();
    bound_request(*parser_);
    deadline_.set(seconds(kHeaderSeconds));
    beast_http::async_read_header(socket_, buffer_, *parser_,
                                  [self = shared_from_this()](error_code error, std::size_t bytes) {
                                    self->on_head(error, bytes);
                                  });
  }

  void on_head(error_code error, std::size_t head_bytes) {
    if (deadline_.passed())
      return refuse(
          408, "timeout",
          "the request's head did not come within " + std::to_string(kHeaderSeconds) + " seconds");
    if (error == beast_http::error::header_limit)
      return refuse(431, "head_too_large",
                    "the request line and header fields are longer than " +
                        std::to_string(kMaxHeaderBytes) + " bytes");
    if (error == beast_http::error::body_limit) return refuse_large_body();
    if (error == beast_http::error::end_of_stream || (error && !is_http_fault(error)))
      return close();
    if (error) return refuse(400, "not_http", "the request is not HTTP as this server reads it");
    const auto& request = parser_->get();
    version_ = request.version();
    keep_alive_ = request.keep_alive();
    RequestHead head = head_of(request, head_bytes);
    if (Refusal refusal = check_head(head); refusal.status != 0) return refuse(refusal);
    route_ = server_.router(head);
    bool served = route_.fixed != nullptr || route_.compute != nullptr;
    Admission admission = admit(server_.policy, head, arrival_, served, route_.body_type);
    if (admission.refusal.status != 0) return refuse(admission.refusal);
    set_cookie_ = std::move(admission.set_cookie);
    if (route_.fixed != nullptr) return send(*route_.fixed);
    if (route_.compute == nullptr) return answer(std::move(route_.refusal));
    if (parser_->is_done()) return compute();
    boost::optional<std::uint64_t> length = parser_->content_length();
    if (length && *length > kMaxBodyBytes) return refuse_large_body();
    if (!hold(length ? *length : kMaxBodyBytes)) return refuse_busy();
    deadline_.set(seconds(kBodySeconds));
    if (!expects_continue(request)) return read_body();
    beast_http::async_write(socket_, kContinue,
                            [self = shared_from_this()](error_code error, std::size_t) {
                              if (error || self->deadline_.passed())
                                return self->body_failed(error);
                              self->read_body();
                            });
  }

  void read_body() {
    beast_http::async_read(socket_, buffer_, *parser_,
                           [self = shared_from_this()](error_code error, std::size_t) {
                             if (error || self->deadline_.passed()) return self->body_failed(error);
                             self->compute();
                           });
  }

  void body_failed(error_code error) {
    if (deadline_.passed())
      return refuse(
          408, "timeout",
          "the request's body did not come within " + std::to_string(kBodySeconds) + " seconds");
    if (error == beast_http::error::body_limit) return refuse_large_body();
    if (is_http_fault(error)) return refuse(400, "not_http", "the request's body is not HTTP");
    close();
  }

  // Runs the route, on the pool unless its body is small and it does not wait on the store, and
  // writes its answer on the I/O thread.
  void compute() {
    std::string body = std::move(parser_->get().body());
    parser_.reset();
    if (!route_.on_pool && body.size() <= kInlineBody) return computed(answer_safely(route_, body));
    deadline_.clear();  // the socket waits on nothing while the pool computes
    asio::post(server_.compute, [self = shared_from_this(), route = std::move(route_),
                                 body = std::move(body)]() mutable {
      Answer answer = answer_safely(route, body);
      bool large = body.size() > kLargeBody;
      std::string().swap(body);
      asio::post(self->socket_.get_executor(), [self, answer = std::move(answer)]() mutable {
        self->computed(std::move(answer));
      });
      // Once the answer is on its way: the memory is handed back while it is written.
      if (large) release_free_memory();
    });
  }

  // Exchanges the body's share of the held bytes for the answer's.
  void computed(Answer answer) {
    held_ = HeldBytes();
    if (!hold(answer.bytes().size())) return refuse_busy();
    this->answer(std::move(answer));
  }

  bool hold(std::size_t bytes) {
    std::optional<HeldBytes> share = server_.held.hold(bytes);
    if (share) held_ = std::move(*share);
    return share.has_value();
  }

  void refuse_large_body() {
    refuse(413, "body_too_large",
           "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
  }

  // 503 while the bytes held for bodies and answers are at their bound: worth a try in a second.
  void refuse_busy() {
    Answer busy = error_answer(503, "busy", "the server is busy: try again in a moment");
    busy.fields.emplace_back("Retry-After", "1");
    refuse(std::move(busy));
  }

  void refuse(int status, const char* code, const std::string& reason) {
    refuse(error_answer(status, code, reason));
  }
  void refuse(const Refusal& refusal) {
    refuse(error_answer(refusal.status, refusal.code, refusal.reason));
  }

  // Answers a request that is refused before its end was read: the connection closes after it.
  void refuse(Answer refusal) {
    keep_alive_ = false;
    answer(std::move(refusal));
  }

  // Sends an answer made for this request, which the connection keeps until it is written.
  void answer(Answer made) {
    made_ = std::move(made);
    send(made_);
  }

  // Sends `answer`, which lives until it is written: the connection's own, or the router's.
  void send(const Answer& answer) {
    if (parser_ && !parser_->is_done()) keep_alive_ = false;  // its body was not read
    parser_.reset();
    // An answer that cannot go out as it is becomes the server's failure, told as such: the client
    // is never left with a closed connection or a head cut apart.
    if (std::string why = compose(answer); !why.empty()) {
      made_ = error_answer(500, "server_fault", "the answer could not be sent: " + why);
      if (!compose(made_).empty()) return close();
    }
    set_cookie_.clear();
    deadline_.set(seconds(kWriteSeconds));
    beast_http::async_write(
        socket_, *response_,
        [self = shared_from_this()](error_code error, std::size_t) { self->on_written(error); });
  }

  // Makes `answer` the response to write, its body viewed where it is; why it cannot be sent as
  // it is, or "".
  std::string compose(const Answer& answer) {
    if (std::string why = unsendable(answer); !why.empty()) return why;
    try {
      response_.emplace(static_cast<beast_http::status>(answer.status), version_);
      response_->set(beast_http::field::server, kServerName);
      response_->set(beast_http::field::content_type, answer.media_type);
      response_->set("X-Content-Type-Options", "nosniff");
      for (const auto& [name, value] : answer.fields) response_->set(name, value);
      // No cache keeps an answer of the office's data, which may be gone or on a shared PC, nor
      // the key handed out: every answer but the page's own files, which say how they may be kept.
      if (!set_cookie_.empty() ||
          response_->find(beast_http::field::cache_control) == response_->end())
        response_->set(beast_http::field::cache_control, "no-store");
      if (!set_cookie_.empty()) response_->set(beast_http::field::set_cookie, set_cookie_);
      std::string_view bytes = answer.bytes();
      response_->body() = {bytes.data(), bytes.size()};
      response_->keep_alive(keep_alive_);
      response_->prepare_payload();
    } catch (const std::exception& failure) {
      response_.reset();
      return failure.what();
    }
    return "";
  }

  void on_written(error_code error) {
    bool large = held_.bytes() > kLargeBody;
    response_.reset();
    made_ = Answer();
    held_ = HeldBytes();
    // On the pool, so that the connection reads its next request meanwhile.
    if (large) asio::post(server_.compute, [] { release_free_memory(); });
    if (error || deadline_.passed()) return close();
    if (!keep_alive_) return linger();
    if (buffer_.size() > 0) return read_head();  // the next request came with this one
    wait_for_request();
  }

  // Closes the sending side and reads what the client still sends for a moment: closing at once
  // with bytes unread would reset the connection, and the client could lose the answer.
  void linger() {
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    deadline_.set(seconds(kLingerSeconds));
    drain();
  }

  void drain() {
    static char discarded[4096];  // only the I/O thread reads into it
    socket_.async_read_some(asio::buffer(discarded),
                            [self = shared_from_this()](error_code error, std::size_t) {
                              if (error || self->deadline_.passed()) return self->close();
                              self->drain();
                            });
  }

  void close() {
    error_code ignored;
    socket_.close(ignored);
  }

  ServerState& server_;
  tcp::socket socket_;
  Arrival arrival_;  // the server's address that the client connected to, and its port
  Deadline deadline_;
  beast::flat_buffer buffer_{kReadBufferBytes};
  std::optional<RequestParser> parser_;
  Route route_;
  Answer made_;  // the answer being written, when it is not the router's own
  std::optional<beast_http::response<beast_http::span_body<const char>>> response_;
  unsigned version_ = 11;
  bool keep_alive_ = false;
  std::string set_cookie_;  // of the admission, for the answer to the request
  HeldBytes held_;          // of the server's bound, for this connection's body or answer
};

}  // namespace

void ServerState::accept() {
  acceptor.async_accept([this](error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;  // the server ends
    if (error) {
      // Out of files or memory for the moment: wait rather than spin on the same refusal.
      accept_retry.expires_after(std::chrono::milliseconds(100));
      accept_retry.async_wait([this](error_code waited) {
        if (!waited) accept();
      });
      return;
    }
    if (connections.load() >= max_connections) {
      error_code ignored;
      socket.close(ignored);
    } else {
      error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);  // an answer is one write: send it at once
      std::make_shared<Connection>(*this, std::move(socket))->start();
    }
    accept();
  });
}

Server::Server(const ServerSetup& setup, Router router, AdmissionPolicy policy)
    : state_(std::make_unique<ServerState>()) {
  state_->router = std::move(router);
  state_->policy = std::move(policy);
  state_->port = setup.port;
  state_->max_connections = connections_allowed(kMaxConnections);
  error_code error;
  tcp::resolver resolver(state_->io);
  auto endpoints = resolver.resolve(setup.address, std::to_string(setup.port),
                                    tcp::resolver::numeric_service | tcp::resolver::passive, error);
  if (error || endpoints.empty()) return;
  tcp::endpoint endpoint = endpoints.begin()->endpoint();
  tcp::acceptor& acceptor = state_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (error) return;
  listen_alone(acceptor);
  acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return;
  state_->port = acceptor.local_endpoint(error).port();
  state_->listening = !error;
}

Server::~Server() = default;

bool Server::listening() const {
  return state_->listening;
}

unsigned Server::port() const {
  return state_->port;
}

void Server::run() {
  state_->accept();
  // A failure in one connection's handler (out of memory, say) ends that connection, not the
  // server: the loop goes on with the others.
  while (true) {
    try {
      state_->io.run();
      return;
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "ROOFWEB: a connection failed: %s\n", failure.what());
    }
  }
}

void Server::stop() {
  state_->io.stop();
}

}  // namespace roof::http
