// The server in this process on a free port of 127.0.0.1, asked over HTTP: its own refusals, and
// answers that a route makes, as they go out or when they cannot go out as they are.
#include "http/server.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "http/server_limits.h"

namespace roof::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace beast_http = beast::http;

// Answers by path, each to GET.
using Answers = std::map<std::string, Answer, std::less<>>;

// The router of `answers`, which it keeps; 404 for any other request.
Router router_of(Answers answers) {
  auto kept = std::make_shared<const Answers>(std::move(answers));
  return [kept](const RequestHead& head) {
    auto found = kept->find(head.target);
    if (found == kept->end()) return no_route(head.method, head.target);
    Route route;
    route.fixed = &found->second;
    return route;
  };
}

// A server of `answers` on a free port of 127.0.0.1, running on a thread of its own until the test
// ends.
class RunningServer {
 public:
  explicit RunningServer(Answers answers) : server_({}, router_of(std::move(answers)), {}) {
    if (server_.listening()) thread_ = std::thread([this] { server_.run(); });
  }
  ~RunningServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  unsigned port() const { return server_.port(); }

 private:
  Server server_;
  std::thread thread_;
};

// One connection to the server, which asks GET of a path after another.
class Client {
 public:
  explicit Client(unsigned port) : port_(port), stream_(io_) {
    stream_.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  }

  // The answer to a GET of `path` (see answer()).
  beast_http::response<beast_http::string_body> get(const std::string& path) {
    beast_http::request<beast_http::empty_body> request(beast_http::verb::get, path, 11);
    request.set(beast_http::field::host, "127.0.0.1:" + std::to_string(port_));
    stream_.expires_after(std::chrono::seconds(10));
    beast_http::write(stream_, request);
    return answer();
  }

  // The answer to `bytes`, sent as they are (see answer()).
  beast_http::response<beast_http::string_body> send(const std::string& bytes) {
    stream_.expires_after(std::chrono::seconds(10));
    asio::write(stream_, asio::buffer(bytes));
    return answer();
  }

 private:
  // The answer read from the connection; status 0 when it closed without one.
  beast_http::response<beast_http::string_body> answer() {
    beast::flat_buffer buffer;
    beast_http::response<beast_http::string_body> response;
    beast::error_code error;
    beast_http::read(stream_, buffer, response, error);
    if (error) response.result(beast_http::status::unknown);
    return response;
  }

  unsigned port_;
  asio::io_context io_;
  beast::tcp_stream stream_;
};

Answer with_field(std::string name, std::string value) {
  return {200, "text/plain", "the body", {{std::move(name), std::move(value)}}};
}

TEST(Server, AnAnswerWhoseHeadCannotBeSentIsA500ThatSaysSo) {
  struct Case {
    const char* path;
    Answer answer;
    const char* why;  // begins the reason after "the answer could not be sent: "
  };
  const Case cases[] = {
      // Past the 64 KiB of a field that Beast builds.
      {"/a-field-beyond-beast", with_field("Content-Disposition", std::string(70000, 'a')),
       "its header fields take"},
      {"/a-head-beyond-its-bound", with_field("X-Long", std::string(kMaxAnswerHeadBytes, 'a')),
       "its header fields take"},
      // Sent as it is, it would end the head early and add a field of its own.
      {"/a-line-break", with_field("Content-Disposition", "a\r\nSet-Cookie: x=1"),
       "the field Content-Disposition holds a control character"},
      {"/a-nul", with_field("Content-Disposition", std::string("a\0b", 3)),
       "the field Content-Disposition holds a control character"},
      {"/a-name-with-a-colon", with_field("X-A: b", "c"), "a field's name is no HTTP token"},
      {"/a-media-type-with-a-line-break",
       {200, "text/plain\r\nX-A: b", "the body", {}},
       "its media type holds a control character"},
  };
  Answers answers;
  for (const Case& c : cases) answers.emplace(c.path, c.answer);
  answers.emplace("/a-tab-and-a-full-head",
                  with_field("X-Long", "a\tb" + std::string(kMaxAnswerHeadBytes - 30, 'c')));
  RunningServer server(answers);
  ASSERT_NE(server.port(), 0u);
  Client client(server.port());
  for (const Case& c : cases) {
    auto answer = client.get(c.path);
    ASSERT_EQ(answer.result_int(), 500) << c.path << ": the connection closed without an answer";
    EXPECT_EQ(nlohmann::json::parse(answer.body()).value("code", ""), "server_fault") << c.path;
    EXPECT_EQ(answer[beast_http::field::content_type], "application/json") << c.path;
    EXPECT_EQ(answer[beast_http::field::set_cookie], "") << c.path;
    nlohmann::json body = nlohmann::json::parse(answer.body(), nullptr, false);
    std::string said = "the answer could not be sent: " + std::string(c.why);
    EXPECT_EQ(body.value("error", "").substr(0, said.size()), said)
        << c.path << ": " << answer.body();
  }
  // The same connection goes on serving, answers within the bounds as they are.
  auto whole = client.get("/a-tab-and-a-full-head");
  ASSERT_EQ(whole.result_int(), 200);
  EXPECT_EQ(whole["X-Long"].substr(0, 4), "a\tbc");
  EXPECT_EQ(whole.body(), "the body");
  EXPECT_EQ(client.get("/nowhere").result_int(), 404);
}

// The router of a computation at /compute, which answers its body.
Router computing_router() {
  return [](const RequestHead& head) {
    if (head.target != "/compute") return no_route(head.method, head.target);
    Route route;
    route.compute = [](std::string_view body) {
      return Answer{200, "text/plain", std::string(body)};
    };
    return route;
  };
}

TEST(Server, ItsOwnRefusalsCarryTheirCodes) {
  Server server({}, computing_router(), {});
  ASSERT_TRUE(server.listening());
  std::thread running([&] { server.run(); });
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"no HTTP", "GET / HTTP/1.1\r\nHost\r\n\r\n", 400, "not_http"},
      {"a head too long",
       "GET / HTTP/1.1\r\n" + host + "X-A: " + std::string(kMaxHeaderBytes, 'a') + "\r\n\r\n", 431,
       "head_too_large"},
      {"a body too large",
       "POST /compute HTTP/1.1\r\n" + host + "Content-Type: application/json\r\nContent-Length: " +
           std::to_string(kMaxBodyBytes + 1) + "\r\n\r\n",
       413, "body_too_large"},
      {"a body that is not HTTP",
       "POST /compute HTTP/1.1\r\n" + host +
           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       400, "not_http"},
      {"a rule of the head", "GET / HTTP/1.1\r\n" + host + host + "\r\n", 400, "bad_head"},
      {"a path not served", "GET /x HTTP/1.1\r\n" + host + "\r\n", 404, "no_route"},
      {"another machine", "GET /compute HTTP/1.1\r\nHost: evil.example\r\n\r\n", 403,
       "foreign_host"},
  };
  for (const Case& c : cases) {
    Client client(server.port());
    auto answer = client.send(c.bytes);
    EXPECT_EQ(answer.result_int(), c.status) << c.name << ": " << answer.body();
    nlohmann::json body = nlohmann::json::parse(answer.body(), nullptr, false);
    EXPECT_EQ(body.value("code", ""), c.code) << c.name << ": " << answer.body();
    EXPECT_FALSE(body.value("error", "").empty()) << c.name;
  }
  // What the router serves, on a connection of its own.
  Client client(server.port());
  auto computed = client.send("POST /compute HTTP/1.1\r\n" + host +
                              "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(computed.result_int(), 200);
  EXPECT_EQ(computed.body(), "{}");
  server.stop();
  running.join();
}

// The server's rules in their order: the head's first, then who asks, then what is asked.
TEST(Server, TheHeadsRulesComeBeforeWhoAsksAndWhoAsksBeforeThePath) {
  KeyCheck key = [](const RequestHead& head) {
    return head.cookie == "key=right" ? Admission{}
                                      : Admission{{401, "key_needed", "the key, please"}, ""};
  };
  Server server({}, computing_router(), {"roofs-pc", key});
  ASSERT_TRUE(server.listening());
  std::thread running([&] { server.run(); });
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  const std::string keyed = "Cookie: key=right\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* code;
  };
  const Case cases[] = {
      {"two lengths from another machine",
       "POST /compute HTTP/1.1\r\nHost: evil.example\r\nContent-Length: 1\r\n"
       "Content-Length: 1\r\n\r\nx",
       "bad_head"},
      {"a foreign Host without the key on a path not served",
       "GET /x HTTP/1.1\r\nHost: evil.example\r\n\r\n", "foreign_host"},
      {"no key on a path not served", "GET /x HTTP/1.1\r\n" + host + "\r\n", "key_needed"},
      {"a foreign origin without the key on a path not served",
       "DELETE /x HTTP/1.1\r\n" + host + "Origin: http://evil.example\r\n\r\n", "foreign_origin"},
      {"a path not served, with the key", "GET /x HTTP/1.1\r\n" + host + keyed + "\r\n",
       "no_route"},
      {"a form's text without the key",
       "POST /compute HTTP/1.1\r\n" + host +
           "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}",
       "not_json"},
  };
  for (const Case& c : cases) {
    Client client(server.port());
    auto answer = client.send(c.bytes);
    nlohmann::json body = nlohmann::json::parse(answer.body(), nullptr, false);
    EXPECT_EQ(body.value("code", ""), c.code) << c.name << ": " << answer.body();
  }
  Client client(server.port());
  auto computed = client.send("POST /compute HTTP/1.1\r\n" + host + keyed +
                              "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(computed.result_int(), 200) << computed.body();
  server.stop();
  running.join();
}

// The bytes of a file compiled into the program: they outlive every request.
constexpr std::string_view kCompiledIn = "<p>the page\0with a NUL</p>";

TEST(Server, AnAnswerOfBytesThatOutliveItIsSentAsTheyAreEachTime) {
  Answer kept{200, "text/html", "", {{"Cache-Control", "no-cache"}}};
  kept.static_body = kCompiledIn;
  Answer empty{200, "text/css", "", {}};
  empty.static_body = kCompiledIn.substr(0, 0);
  RunningServer server({{"/kept", kept}, {"/empty", empty}, {"/made", with_field("X-A", "b")}});
  ASSERT_NE(server.port(), 0u);
  Client client(server.port());
  for (int i = 0; i < 3; ++i) {
    auto answer = client.get("/kept");
    ASSERT_EQ(answer.result_int(), 200) << "request " << i;
    EXPECT_EQ(answer.body(), kCompiledIn);
    EXPECT_EQ(answer[beast_http::field::content_length], std::to_string(kCompiledIn.size()));
    EXPECT_EQ(answer[beast_http::field::cache_control], "no-cache");
  }
  auto none = client.get("/empty");
  ASSERT_EQ(none.result_int(), 200);
  EXPECT_EQ(none.body(), "");
  EXPECT_EQ(none[beast_http::field::content_length], "0");
  // An answer made with its own body, on the same connection.
  auto made = client.get("/made");
  ASSERT_EQ(made.result_int(), 200);
  EXPECT_EQ(made.body(), "the body");
  EXPECT_EQ(made[beast_http::field::cache_control], "no-store");
}

}  // namespace
}  // namespace roof::http
