// ROOFWEB run as a whole program and attacked over raw TCP as a hostile client would: paths that
// look like served ones, heads and bodies over the limits, framing that two parsers read two ways,
// foreign hosts and pages, slow and idle connections, and requests whose work or memory has no
// bound. After each attack a plain request must still get the answer it got at the start, from the
// same process. The Windows server runs under the emulator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "http/server_limits.h"
#include "tests/program_run.h"
#include "tests/raw_http.h"
#include "tests/roofweb_process.h"
#include "web/row_limits.h"

namespace roof_test {
namespace {

using nlohmann::json;
using std::chrono::duration;
using Seconds = duration<double>;

// The server's limits.
using roof::http::kBodySeconds;
using roof::http::kHeaderSeconds;
using roof::http::kIdleSeconds;
using roof::http::kMaxBodyBytes;
using roof::http::kMaxConnections;
using roof::http::kMaxHeaderBytes;
using roof::http::kMaxHeaderFields;
using roof::http::kMaxHeldBytes;
using roof::http::kMaxJsonDepth;
using roof::web::kMaxDrawingRows;
using roof::web::kMaxRows;

// The resident memory of process `pid` in bytes, as "VmRSS" or "VmHWM" (its peak) says.
std::size_t memory_of(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field + ":")) return std::stoul(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// Whether the test itself, and so the server built with it, runs with AddressSanitizer, whose
// quarantine and shadow memory keep what is freed.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

const std::string kGoodPath = "/api/shapes/CONEFULL/rows";
const std::string kGoodBody = R"({"rows":[["3000","1200","90"]]})";
const std::string kJson = "Content-Type: application/json\r\n";

// The server under attack, started anew when an attack has ended it, and the answer that the plain
// request got from it at the start.
struct Target {
  std::unique_ptr<RoofWeb> web = std::make_unique<RoofWeb>();
  HttpReply reference;

  int port() const { return web->port; }
  std::string host() const { return own_host(web->port); }
};

std::string good_request(const std::string& host) {
  return http_request("POST", kGoodPath, host, kJson, kGoodBody);
}

Target& target() {
  static Target running = [] {
    Target t;
    t.reference = exchange(t.port(), good_request(t.host()));
    return t;
  }();
  return running;
}

// Fails the test unless the reply is the plain request's answer of the start.
void expect_reference(const HttpReply& reply, const std::string& after) {
  EXPECT_EQ(reply.status, 200) << after;
  EXPECT_EQ(reply.body, target().reference.body) << after;
  EXPECT_EQ(reply.header("Content-Type"), target().reference.header("Content-Type")) << after;
}

// After an attack: the same process still runs and answers the plain request as at the start. A
// server that has died is started anew, so that the attacks after this one are still tried.
void expect_still_serving(const std::string& after) {
  Target& t = target();
  if (!t.web->running()) {
    ADD_FAILURE() << "ROOFWEB ended after " << after << ": " << t.web->how_it_ended();
    t.web = std::make_unique<RoofWeb>();
    return;
  }
  expect_reference(exchange(t.port(), good_request(t.host())), "the plain request after " + after);
  EXPECT_TRUE(t.web->running()) << "after " << after << ": " << t.web->how_it_ended();
}

// Fails the test unless `reply` is a refusal with `status` and an {"error":"..."} body.
void expect_refusal(const HttpReply& reply, int status, const std::string& name) {
  EXPECT_EQ(reply.status, status) << name << ": " << reply.body;
  EXPECT_EQ(reply.header("Content-Type").substr(0, 16), "application/json") << name;
  json body = json::parse(reply.body, nullptr, false);
  EXPECT_TRUE(body.is_object() && body.contains("error") && body["error"].is_string())
      << name << ": " << reply.body;
}

// A request sent whole on a connection of its own, and what the server must do with it.
struct Attack {
  std::string name;
  std::string bytes;
  int status;
  bool closes = false;       // the connection ends after the answer, with no byte more
  std::string allow = "";    // a method that the Allow header must hold
  std::string message = "";  // a part of the error message
};

void expect_refused(const std::vector<Attack>& attacks) {
  for (const Attack& a : attacks) {
    SCOPED_TRACE(a.name);
    Connection c(target().port());
    c.send(a.bytes);
    HttpReply reply = c.read_reply();
    expect_refusal(reply, a.status, a.name);
    if (!a.allow.empty()) {
      EXPECT_NE(reply.header("Allow").find(a.allow), std::string::npos)
          << a.name << ": Allow: " << reply.header("Allow");
    }
    if (!a.message.empty()) {
      EXPECT_NE(reply.body.find(a.message), std::string::npos) << a.name << ": " << reply.body;
    }
    if (a.closes) {
      std::string more;
      EXPECT_TRUE(reply.closed || c.closes_within(Millis(2000), &more))
          << a.name << ": the connection stays open";
      EXPECT_EQ(more, "") << a.name << ": a second answer on a refused connection";
    }
    expect_still_serving(a.name);
  }
}

// A request sent whole that the server must answer as the plain request.
struct Allowed {
  std::string name;
  std::string bytes;
};

void expect_answered(const std::vector<Allowed>& requests) {
  for (const Allowed& r : requests) {
    expect_reference(exchange(target().port(), r.bytes), r.name);
    expect_still_serving(r.name);
  }
}

std::string post(const std::string& headers, const std::string& body = kGoodBody,
                 const std::string& path = kGoodPath) {
  return http_request("POST", path, target().host(), headers, body);
}

TEST(RoofWebHostile, PathsThatAreNotServedAreNotFoundForEveryMethod) {
  ASSERT_GT(target().port(), 0) << "ROOFWEB did not print its address";
  ASSERT_EQ(target().reference.status, 200);
  std::vector<Attack> attacks;
  // Names that a pattern for a served path would match.
  for (std::string path : {"/mainXjs", "/main/js", "/styleXcss", "/index_html", "/api/shapesX",
                           "/api/shapes/CONEFULL/rows/y", "/api/shapes//rows", "/api/input-fileX",
                           "/main.js/", "/../main.js", "/main.js%00", "/api/nothing"})
    for (std::string method : {"GET", "POST", "DELETE", "PUT", "OPTIONS"})
      attacks.push_back({method + " " + path,
                         http_request(method, path, target().host(), kJson,
                                      method == "POST" || method == "PUT" ? kGoodBody : ""),
                         404});
  expect_refused(attacks);
}

TEST(RoofWebHostile, AServedPathWithAnotherMethodIsNotAllowed) {
  const std::string host = target().host();
  expect_refused({
      {"DELETE /", http_request("DELETE", "/", host), 405, false, "GET"},
      {"PUT /main.js", http_request("PUT", "/main.js", host, kJson, "{}"), 405, false, "GET"},
      {"POST /", post(kJson, kGoodBody, "/"), 405, false, "GET"},
      {"GET /api/input-file", http_request("GET", "/api/input-file", host), 405, false, "POST"},
      {"GET a computation", http_request("GET", kGoodPath, host), 405, false, "POST"},
      {"DELETE a computation", http_request("DELETE", kGoodPath, host), 405, false, "POST"},
      {"POST /api/shapes", post(kJson, "{}", "/api/shapes"), 405, false, "GET"},
  });
}

// `count` header fields in all, Host among them, and the Content-Type and Content-Length of the
// plain request.
std::string with_fields(std::size_t count) {
  std::string headers = kJson;
  for (std::size_t i = 3; i < count; ++i) headers += "X-Field-" + std::to_string(i) + ": x\r\n";
  return post(headers);
}

TEST(RoofWebHostile, HeadsOverTheLimitsAreRefused) {
  const std::string host = target().host();
  expect_refused({
      {"a header 1 KiB over the limit",
       post(kJson + "X-Pad: " + std::string(kMaxHeaderBytes + 1024, 'p') + "\r\n"), 431, true},
      {"a path 1 KiB over the limit",
       http_request("GET", "/" + std::string(kMaxHeaderBytes + 1024, 'p'), host), 431, true},
      {"twenty headers of 1 KiB",
       [&] {
         std::string headers = kJson;
         for (int i = 0; i < 20; ++i)
           headers += "X-Pad-" + std::to_string(i) + ": " + std::string(1024, 'p') + "\r\n";
         return post(headers);
       }(),
       431, true},
      {"one field more than allowed", with_fields(kMaxHeaderFields + 1), 431, true},
      {"a thousand fields", with_fields(1000), 431, true},
  });
  expect_answered({
      {"as many fields as allowed", with_fields(kMaxHeaderFields)},
      {"a head 1 KiB under the limit",
       post(kJson + "X-Pad: " + std::string(kMaxHeaderBytes - 1024, 'p') + "\r\n")},
  });
}

// A client that sends bytes without end: the server refuses as soon as they pass its limit, long
// before all are sent. Sends `head`, then `filler` over and over up to `most` bytes, while the
// answer is read.
struct Flood {
  HttpReply reply;
  std::size_t sent = 0;
  bool closed = false;  // the server closed the connection after its answer
};

Flood flood(const std::string& head, const std::string& filler, std::size_t most) {
  Connection c(target().port());
  Flood result;
  std::atomic<bool> stop = false;
  std::thread sender([&] {
    if (!c.send(head)) return;
    result.sent = head.size();
    while (!stop && result.sent < most && c.send(filler, Millis(2000)))
      result.sent += filler.size();
  });
  result.reply = c.read_reply(Millis(15000));
  stop = true;
  sender.join();
  result.closed = result.reply.closed || c.closes_within(Millis(2000));
  return result;
}

TEST(RoofWebHostile, FloodsAreCutOffAtTheLimit) {
  const std::size_t most = 64 << 20;
  struct Case {
    std::string name, head, filler;
    int status;
  };
  const Case cases[] = {
      {"millions of header fields", "GET / HTTP/1.1\r\nHost: " + target().host() + "\r\n",
       [] {
         std::string fields;
         for (int i = 0; i < 700; ++i) fields += "X: y\r\n";
         return fields;
       }(),
       431},
      {"one header without end",
       "GET / HTTP/1.1\r\nHost: " + target().host() + "\r\nX: ", std::string(4096, 'y'), 431},
      {"a chunked body of 64 MiB",
       post(kJson + "Transfer-Encoding: chunked\r\n", "") + "4\r\n{\"ro\r\n",
       "1000\r\n" + std::string(4096, ' ') + "\r\n", 413},
      {"one chunk of 2 MiB", post(kJson + "Transfer-Encoding: chunked\r\n", "") + "200000\r\n",
       std::string(4096, ' '), 413},
      {"a chunked body of tiny chunks", post(kJson + "Transfer-Encoding: chunked\r\n", ""),
       "1\r\n \r\n1\r\n \r\n1\r\n \r\n1\r\n \r\n", 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flood f = flood(c.head, c.filler, most);
    expect_refusal(f.reply, c.status, c.name);
    EXPECT_TRUE(f.closed) << c.name << ": the connection stays open";
    EXPECT_LT(f.sent, most) << c.name << ": every byte was taken";
    expect_still_serving(c.name);
  }
}

TEST(RoofWebHostile, BodiesOverTheLimitAreRefusedBeforeTheyAreRead) {
  // Only the head is sent: the answer must come without a byte of the body.
  expect_refused({
      {"a Content-Length of 1 MiB and one byte",
       post(kJson + "Content-Length: " + std::to_string(kMaxBodyBytes + 1) + "\r\n", ""), 413,
       true},
      {"a Content-Length of a petabyte", post(kJson + "Content-Length: 1000000000000000\r\n", ""),
       413, true},
      {"Expect: 100-continue with a body over the limit",
       post(kJson + "Expect: 100-continue\r\nContent-Length: 2097152\r\n", ""), 413, true},
  });
}

// `body` as a gzip file that stores it as it is (no compression).
std::string gzip_stored(const std::string& body) {
  unsigned long crc = 0xFFFFFFFFul;
  for (unsigned char byte : body) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
  }
  crc ^= 0xFFFFFFFFul;
  auto le32 = [](unsigned long v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::size_t n = body.size();
  std::string out = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, 3};
  out += {1, static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(~n),
          static_cast<char>(~n >> 8)};
  return out + body + le32(crc) + le32(n);
}

TEST(RoofWebHostile, FramingThatCanBeReadTwoWaysIsRefused) {
  // After each of these the rest of the bytes (a second request) must not be answered.
  const std::string smuggled = http_request("GET", "/api/shapes", target().host());
  std::vector<Attack> attacks;
  for (std::string length : {"abc", "-1", "+5", "0x10", "5 5", "5,5", "1e3", ""})
    attacks.push_back({"Content-Length: " + length,
                       post(kJson + "Content-Length: " + length + "\r\n", "{} " + smuggled), 400,
                       true});
  attacks.push_back({"two equal Content-Lengths",
                     post(kJson + "Content-Length: 31\r\nContent-Length: 31\r\n") + smuggled, 400,
                     true});
  attacks.push_back({"two Content-Lengths",
                     post(kJson + "Content-Length: 31\r\nContent-Length: 3\r\n") + smuggled, 400,
                     true});
  attacks.push_back(
      {"Content-Length and chunked",
       post(kJson + "Content-Length: 36\r\nTransfer-Encoding: chunked\r\n", chunked(kGoodBody)) +
           smuggled,
       400, true});
  attacks.push_back(
      {"chunked and Content-Length",
       post(kJson + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", chunked(kGoodBody)) +
           smuggled,
       400, true});
  for (std::string coding :
       {"gzip", "gzip, chunked", "chunked, gzip", "identity", "chunked, chunked", "xchunked"})
    attacks.push_back({"Transfer-Encoding: " + coding,
                       post(kJson + "Transfer-Encoding: " + coding + "\r\n", chunked(kGoodBody)),
                       400});
  for (std::string coding : {"gzip", "deflate", "br", "gzip, identity"})
    attacks.push_back({"Content-Encoding: " + coding,
                       post(kJson + "Content-Encoding: " + coding + "\r\n", gzip_stored(kGoodBody)),
                       415});
  expect_refused(attacks);
  expect_answered({
      {"a chunked body", post(kJson + "Transfer-Encoding: chunked\r\n", chunked(kGoodBody))},
      {"a chunked body in chunks of a byte",
       [] {
         std::string chunks;
         for (char c : kGoodBody) chunks += "1\r\n" + std::string(1, c) + "\r\n";
         return post(kJson + "Transfer-Encoding: chunked\r\n", "") + chunks + "0\r\n\r\n";
       }()},
      {"Content-Encoding: identity", post(kJson + "Content-Encoding: identity\r\n")},
  });
}

TEST(RoofWebHostile, HostsAndHeadersThatAreNotThisServersAreRefused) {
  const int port = target().port();
  const std::string own = target().host();
  auto with_host = [](const std::string& host, const std::string& more = "") {
    return "POST " + kGoodPath + " HTTP/1.1\r\n" + host + kJson + more +
           "Content-Length: " + std::to_string(kGoodBody.size()) + "\r\n\r\n" + kGoodBody;
  };
  const std::string nul("\0", 1);
  expect_refused({
      {"no Host", with_host(""), 400},
      {"two Hosts", with_host("Host: " + own + "\r\nHost: " + own + "\r\n"), 400},
      {"this machine and another", with_host("Host: " + own + "\r\nHost: evil.example\r\n"), 400},
      {"another machine and this", with_host("Host: evil.example\r\nHost: " + own + "\r\n"), 400},
      {"a Host cut at a NUL", with_host("Host: " + own + nul + "evil.example\r\n"), 400},
      {"a NUL in another header", with_host("Host: " + own + "\r\n", "X-Note: a" + nul + "b\r\n"),
       400},
      {"a control byte in a header", with_host("Host: " + own + "\r\n", "X-Note: a\x01b\r\n"), 400},
      {"an escape in a header", with_host("Host: " + own + "\r\n", "X-Note: a\x1b[2Jb\r\n"), 400},
      {"a DEL in a header", with_host("Host: " + own + "\r\n", "X-Note: a\x7f\r\n"), 400},
      {"a bare CR in a header", with_host("Host: " + own + "\r\n", "X-Note: a\rb\r\n"), 400},
      // Read by one copy, a field could pass while a proxy in front of the server takes the other.
      {"a foreign Origin, then the own",
       with_host("Host: " + own + "\r\n", "Origin: null\r\nOrigin: http://" + own + "\r\n"), 400},
      {"an encoded body, then identity",
       with_host("Host: " + own + "\r\n",
                 "Content-Encoding: gzip\r\nContent-Encoding: identity\r\n"),
       400},
      {"another site, then none",
       with_host("Host: " + own + "\r\n", "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Site:\r\n"),
       400},
      {"another machine", with_host("Host: evil.example:" + std::to_string(port) + "\r\n"), 403},
      {"a name made like an address",
       with_host("Host: 127.0.0.1.evil.example:" + std::to_string(port) + "\r\n"), 403},
      {"another port", with_host("Host: 127.0.0.1:" + std::to_string(port == 1 ? 2 : 1) + "\r\n"),
       403},
      // An address, but another machine's, or not the one the request came to (127.0.0.1).
      {"another machine's address", with_host("Host: 1.2.3.4:" + std::to_string(port) + "\r\n"),
       403},
      {"another machine's IPv6 address",
       with_host("Host: [1:2::]:" + std::to_string(port) + "\r\n"), 403},
      {"no IPv6 address", with_host("Host: [1:2]:" + std::to_string(port) + "\r\n"), 403},
      {"another address of this machine",
       with_host("Host: 127.0.0.2:" + std::to_string(port) + "\r\n"), 403},
      {"no port", with_host("Host: 127.0.0.1\r\n"), 403},
      {"localhost without its port", with_host("Host: localhost\r\n"), 403},
  });
  expect_answered({
      {"localhost with the port",
       with_host("Host: localhost:" + std::to_string(port) + "\r\n",
                 "Origin: http://localhost:" + std::to_string(port) + "\r\n")},
      {"a tab in a header", with_host("Host: " + own + "\r\n", "X-Note: a\tb\r\n")},
  });
}

TEST(RoofWebHostile, PostsThatAnotherPageCanMakeAreRefused) {
  const std::string own = target().host();
  const std::string other_port = "127.0.0.1:" + std::to_string(target().port() == 1 ? 2 : 1);
  std::vector<Attack> attacks = {
      {"no Content-Type", post(""), 415},
      {"a foreign page's form", post("Content-Type: application/x-www-form-urlencoded\r\n"), 415},
      {"a foreign page's text", post("Content-Type: text/plain\r\n"), 415},
      {"text in UTF-8", post("Content-Type: text/plain;charset=UTF-8\r\n"), 415},
      {"a multipart form", post("Content-Type: multipart/form-data; boundary=x\r\n"), 415},
      {"a type that starts like JSON", post("Content-Type: application/jsonx\r\n"), 415},
      {"an input file as text",
       post("Content-Type: text/plain\r\n", "{\"text\":\"1,2,3\"}", "/api/input-file"), 415},
      {"Origin: null", post(kJson + "Origin: null\r\n"), 403},
      {"another site's page", post(kJson + "Origin: http://evil.example\r\n"), 403},
      {"a page on another port", post(kJson + "Origin: http://" + other_port + "\r\n"), 403},
      {"a page by https", post(kJson + "Origin: https://" + own + "\r\n"), 403},
      {"a page named otherwise",
       post(kJson + "Origin: http://localhost:" + std::to_string(target().port()) + "\r\n"), 403},
      {"a cross-site fetch", post(kJson + "Sec-Fetch-Site: cross-site\r\n"), 403},
      {"a cross-site fetch of the page",
       http_request("GET", "/", own, "Sec-Fetch-Site: cross-site\r\n"), 403},
      {"a cross-site fetch of the shapes",
       http_request("GET", "/api/shapes", own, "Sec-Fetch-Site: cross-site\r\n"), 403},
  };
  expect_refused(attacks);
  expect_answered({
      {"JSON in UTF-8", post("Content-Type: application/json; charset=utf-8\r\n")},
      {"JSON in capitals", post("Content-Type: Application/JSON\r\n")},
      {"JSON without a space", post("Content-Type: application/json;charset=UTF-8\r\n")},
      {"its own page", post(kJson + "Origin: http://" + own + "\r\n")},
      {"a same-origin fetch", post(kJson + "Sec-Fetch-Site: same-origin\r\n")},
      {"a fetch typed by the user", post(kJson + "Sec-Fetch-Site: none\r\n")},
  });
}

// The numbers in `text`.
std::vector<long> numbers_in(const std::string& text) {
  std::vector<long> found;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = text.find_first_not_of("0123456789", i);
    if (end == std::string::npos) end = text.size();
    if (end > i) found.push_back(std::stol(text.substr(i, std::min<std::size_t>(end - i, 9))));
    i = end == i ? i + 1 : end;
  }
  return found;
}

std::string rows_of(std::size_t count, const std::string& format = "") {
  std::string body = "{\"rows\":[";
  for (std::size_t i = 0; i < count; ++i)
    body += i == 0 ? "" : ",", body += "[\"3000\",\"1200\",\"90\"]";
  return body + "]" + (format.empty() ? "" : ",\"format\":\"" + format + "\"") + "}";
}

std::string input_file_of(std::size_t rows) {
  std::string text;
  for (std::size_t i = 0; i < rows; ++i) text += "3000, 1200, 90\\n";
  return "{\"text\":\"" + text + "\"}";
}

// Pads a JSON object with a member that makes it `size` bytes long.
std::string padded_to(std::string body, std::size_t size) {
  body.pop_back();
  body += ",\"pad\":\"";
  body += std::string(size - body.size() - 2, 'p') + "\"}";
  return body;
}

TEST(RoofWebHostile, BodiesWithoutABoundOnTheirWorkAreRefused) {
  struct Number {
    std::string name, body, token;
  };
  const Number numbers[] = {
      {"1e999", R"({"rows":[["3000","1200","90"]],"note":1e999})", "1e999"},
      {"-1e400 deep inside", R"({"rows":[["3000","1200","90"]],"note":[{"a":[-1e400]}]})",
       "-1e400"},
      {"1e999 as the format", R"({"format":1e999,"rows":[]})", "1e999"},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.name);
    HttpReply reply = exchange(target().port(), post(kJson, n.body));
    expect_refusal(reply, 400, n.name);
    long start = static_cast<long>(n.body.find(n.token));
    bool placed = false;
    for (long at : numbers_in(json::parse(reply.body, nullptr, false).value("error", "")))
      placed = placed || (at >= start && at <= start + static_cast<long>(n.token.size()) + 1);
    EXPECT_TRUE(placed) << n.name << ": no byte position near " << start << ": " << reply.body;
    expect_still_serving(n.name);
  }
  auto nested = [](int depth) {  // the object, and depth - 1 arrays inside it
    return "{\"rows\":[[\"3000\",\"1200\",\"90\"]],\"note\":" + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
  };
  expect_refused({
      {"a level more than allowed", post(kJson, nested(kMaxJsonDepth + 1)), 400},
      {"100,000 levels", post(kJson, nested(100000)), 400},
      {"rows one more than allowed", post(kJson, rows_of(kMaxRows + 1)), 413, false, "",
       std::to_string(kMaxRows)},
      {"drawings one more than allowed", post(kJson, rows_of(kMaxDrawingRows + 1, "svg")), 413,
       false, "", std::to_string(kMaxDrawingRows)},
      {"49,000 drawings", post(kJson, padded_to(rows_of(49000, "svg"), kMaxBodyBytes)), 413, false,
       "", std::to_string(kMaxDrawingRows)},
      {"an input file of one row more than allowed",
       post(kJson, input_file_of(kMaxRows + 1), "/api/input-file"), 413},
  });
  expect_answered({{"as many levels as allowed", post(kJson, nested(kMaxJsonDepth))}});
  struct Largest {
    std::string name, path, body;
    std::size_t rows;
  };
  const Largest largest[] = {
      {"as many rows as allowed", kGoodPath, rows_of(kMaxRows), kMaxRows},
      {"as many drawings as allowed", kGoodPath, rows_of(kMaxDrawingRows, "svg"), kMaxDrawingRows},
      {"an input file of as many rows as allowed", "/api/input-file", input_file_of(kMaxRows),
       kMaxRows},
  };
  for (const Largest& l : largest) {
    HttpReply reply = exchange(target().port(), post(kJson, l.body, l.path), Millis(20000));
    EXPECT_EQ(reply.status, 200) << l.name << ": " << reply.body.substr(0, 200);
    json rows = json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(rows.is_object() && rows["rows"].size() == l.rows) << l.name;
    expect_still_serving(l.name);
  }
}

TEST(RoofWebHostile, RangesAreIgnored) {
  const std::string host = target().host();
  HttpReply whole = exchange(target().port(), http_request("GET", "/main.js", host));
  ASSERT_EQ(whole.status, 200);
  std::string many = "bytes=";
  for (int i = 0; i < 2700; ++i) {
    if (i > 0) many += ',';
    many += std::to_string(i % 2 ? i : 0);
    many += '-';
  }
  for (std::string range : {std::string("bytes=0-10"), std::string("bytes=-5"),
                            std::string("bytes=0-0,2-2,4-4"), many}) {
    std::string name = "Range: " + range.substr(0, 20);
    HttpReply reply = exchange(target().port(),
                               http_request("GET", "/main.js", host, "Range: " + range + "\r\n"));
    EXPECT_EQ(reply.status, 200) << name;
    EXPECT_EQ(reply.body, whole.body) << name;
    EXPECT_FALSE(reply.has_header("Content-Range")) << name;
    expect_still_serving(name);
  }
}

TEST(RoofWebHostile, ContinueComesBeforeTheBody) {
  Connection c(target().port());
  c.send(post(kJson + "Expect: 100-continue\r\nContent-Length: " +
                  std::to_string(kGoodBody.size()) + "\r\n",
              ""));
  HttpReply go_on = c.read_reply(Millis(2000));
  EXPECT_EQ(go_on.status, 100);
  c.send(kGoodBody);
  expect_reference(c.read_reply(), "the body after 100 Continue");
  expect_still_serving("Expect: 100-continue");
}

TEST(RoofWebHostile, KeptAlivePipelinedAndHttp10RequestsAreAnswered) {
  Connection c(target().port());
  const std::string one = good_request(target().host());
  c.send(one + one + http_request("GET", "/api/shapes", target().host()) + one);
  for (int i = 0; i < 4; ++i) {
    HttpReply reply = c.read_reply();
    if (i == 2) {
      EXPECT_EQ(reply.status, 200);
      EXPECT_TRUE(json::parse(reply.body, nullptr, false).contains("shapes"));
    } else {
      expect_reference(reply, "pipelined request " + std::to_string(i + 1));
    }
  }
  c.send(one);
  expect_reference(c.read_reply(), "a request on a kept connection");
  Connection old(target().port());
  old.send("POST " + kGoodPath + " HTTP/1.0\r\nHost: " + target().host() + "\r\n" + kJson +
           "Content-Length: " + std::to_string(kGoodBody.size()) + "\r\n\r\n" + kGoodBody);
  expect_reference(old.read_reply(), "HTTP/1.0");
  EXPECT_TRUE(old.closes_within(Millis(2000))) << "an HTTP/1.0 connection is kept";
  expect_still_serving("pipelined requests");
}

// What became of a connection that a slow or silent client held.
struct Held {
  double answered_after = -1;  // seconds from its start to the answer or the close; -1: neither
  int status = 0;              // 0: closed without an answer
  bool closed = false;
};

// Sends `head` whole, then `trickle` a byte every `every` until the server answers or closes;
// times are from the first byte of `trickle`, or of `head` when `from_head`.
Held hold(int port, const std::string& head, const std::string& trickle, Millis every,
          bool from_head = false) {
  Connection c(port);
  Clock::time_point start = Clock::now();
  if (!head.empty()) c.send(head);
  if (!from_head) start = Clock::now();
  Clock::time_point give_up = start + Millis(20000);
  std::size_t next = 0;
  while (Clock::now() < give_up) {
    if (next < trickle.size() && !c.send(trickle.substr(next++, 1))) break;
    if (c.answers_within(trickle.empty() ? Millis(20000) : every)) break;
  }
  Held held;
  HttpReply reply = c.read_reply(Millis(1000));
  held.status = reply.status;
  held.closed = reply.closed || c.closes_within(Millis(1000));
  if (reply.status != 0 || held.closed) held.answered_after = Seconds(Clock::now() - start).count();
  return held;
}

// Each slow or silent client in its own thread, started at once; 40 of them are the crowd that a
// fresh request must get past. The whole run lasts as long as the idle limit and a little more.
TEST(RoofWebHostile, SlowAndIdleClientsAreCutOffAndHoldUpNoOne) {
  const int port = target().port();
  const std::string host = target().host();
  const std::string slow_head = "GET / HTTP/1.1\r\nHost: " + host + "\r\nX-Slow: ";
  const std::string body_head =
      post(kJson + "Content-Length: " + std::to_string(kGoodBody.size()) + "\r\n", "");
  struct Client {
    std::string name;
    std::function<Held()> run;
    int status;      // 408, or 0 for a close without an answer
    double seconds;  // when it must come
  };
  std::vector<Client> clients = {
      {"a head a byte every half second",
       [&] { return hold(port, "", slow_head + std::string(200, 'a'), Millis(500)); }, 408,
       kHeaderSeconds},
      {"a head that stops after its first byte", [&] { return hold(port, "", "G", Millis(20000)); },
       408, kHeaderSeconds},
      {"a body a byte every half second",
       [&] { return hold(port, body_head, kGoodBody, Millis(500)); }, 408, kBodySeconds},
      {"a body that stops",
       [&] { return hold(port, body_head + kGoodBody.substr(0, 10), "", Millis(0)); }, 408,
       kBodySeconds},
      {"a connection that sends nothing", [&] { return hold(port, "", "", Millis(0)); }, 0,
       kIdleSeconds},
      {"a connection idle after an answer",
       [&] {
         Connection c(port);
         c.send(good_request(host));
         HttpReply first = c.read_reply();
         Held held;
         if (first.status != 200) return held;
         Clock::time_point start = Clock::now();
         held.closed = c.closes_within(Millis(20000));
         held.answered_after = Seconds(Clock::now() - start).count();
         return held;
       },
       0, kIdleSeconds},
  };
  for (int i = 0; i < 20; ++i)
    clients.push_back(
        {"a crowd's head a byte every 2 s",
         [&] { return hold(port, "", slow_head + std::string(20, 'a'), Millis(2000)); }, 408,
         kHeaderSeconds});
  for (int i = 0; i < 12; ++i)
    clients.push_back({"a crowd's body a byte every 3 s",
                       [&] { return hold(port, body_head, kGoodBody, Millis(3000)); }, 408,
                       kBodySeconds});
  for (int i = 0; i < 8; ++i)
    clients.push_back({"a crowd's silent connection", [&] { return hold(port, "", "", Millis(0)); },
                       0, kIdleSeconds});
  std::vector<Held> held(clients.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < clients.size(); ++i)
    threads.emplace_back([&, i] { held[i] = clients[i].run(); });
  // While the crowd holds its connections: fresh requests, each answered within 2 s.
  std::this_thread::sleep_for(Millis(1000));
  for (int i = 0; i < 8; ++i) {
    Clock::time_point start = Clock::now();
    HttpReply reply = exchange(port, good_request(host), Millis(2000));
    double took = Seconds(Clock::now() - start).count();
    expect_reference(reply, "a fresh request among slow clients, " + std::to_string(i + 1));
    EXPECT_LT(took, 2.0) << "a fresh request among slow clients took " << took << " s";
    std::this_thread::sleep_until(start + Millis(1000));
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < clients.size(); ++i) {
    const Client& c = clients[i];
    EXPECT_EQ(held[i].status, c.status) << c.name;
    EXPECT_TRUE(held[i].closed) << c.name << ": the connection stays open";
    EXPECT_GE(held[i].answered_after, c.seconds - 0.5) << c.name;
    EXPECT_LE(held[i].answered_after, c.seconds + 2.5) << c.name;
  }
  expect_still_serving("slow and idle clients");
}

// Many clients that each send all but the last byte of a body as large as allowed: the server
// holds at most kMaxHeldBytes of them, and refuses the rest for now.
TEST(RoofWebHostile, BodiesHeldOverTheLimitAreRefusedForNow) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "the emulator reads 256 MiB through its sockets at a few tens of megabytes a second, which "
      "holds up every other request of the server for seconds");
  const std::size_t clients = kMaxHeldBytes / kMaxBodyBytes + 8;
  const std::string body = padded_to(kGoodBody, kMaxBodyBytes);
  const std::string head =
      post(kJson + "Content-Length: " + std::to_string(body.size()) + "\r\n", "");
  const std::string all_but_one = head + body.substr(0, body.size() - 1);
  std::vector<Connection> held;
  held.reserve(clients);
  // A server that stops reading them must not hold the test up either.
  Clock::time_point give_up = Clock::now() + Millis(8000);
  for (std::size_t i = 0; i < clients && Clock::now() < give_up; ++i) {
    held.emplace_back(target().port());
    held.back().send(all_but_one, Millis(1000));
  }
  // The server reads them at its own pace: a moment for it to catch up with the last.
  std::this_thread::sleep_for(Millis(1000));
  std::size_t memory = memory_of(target().web->pid, "VmRSS");
  int refused = 0;
  for (Connection& c : held) {
    if (!c.answers_within(Millis(1))) continue;
    HttpReply reply = c.read_reply(Millis(1000));
    if (reply.status != 503) continue;
    ++refused;
    expect_refusal(reply, 503, "a held body");
    EXPECT_TRUE(reply.has_header("Retry-After")) << "a held body";
  }
  // A fresh request, while they are held, is refused as well, or answered as always when some of
  // them were refused.
  HttpReply fresh = exchange(target().port(), good_request(target().host()));
  if (fresh.status == 503) {
    ++refused;
    expect_refusal(fresh, 503, "a fresh request");
    EXPECT_TRUE(fresh.has_header("Retry-After")) << "a fresh request";
  } else {
    expect_reference(fresh, "a fresh request while the bodies are held");
  }
  EXPECT_GE(refused, 1) << "all " << clients << " bodies of 1 MiB were held, nothing refused";
  if (!windows_programs() && !kSanitized) {
    EXPECT_LT(memory, kMaxHeldBytes + (64 << 20)) << (memory >> 20) << " MiB with bodies held";
  }
  held.clear();
  // Once they are gone, the server serves again: as soon as it has read to their ends, at the
  // latest at their bodies' deadline (a slow build on a busy machine reads 256 MiB for seconds).
  Clock::time_point until = Clock::now() + Millis(1000 * (kBodySeconds + 5));
  while (exchange(target().port(), good_request(target().host())).status == 503 &&
         Clock::now() < until)
    std::this_thread::sleep_for(Millis(100));
  expect_still_serving("bodies of " + std::to_string(clients) + " MiB held");
}

TEST(RoofWebHostile, ConnectionsOverTheLimitAreClosedAtOnce) {
  SKIP_FOR_WINDOWS_PROGRAMS("sixteen thousand sockets are more than the emulator keeps up with");
  std::vector<Connection> open;
  open.reserve(kMaxConnections + 1);
  for (std::size_t i = 0; i < kMaxConnections && open.size() == i; ++i) {
    open.emplace_back(target().port());
    if (!open.back().is_open()) open.pop_back();
  }
  ASSERT_EQ(open.size(), kMaxConnections) << "the test could not open as many connections";
  // Their accepts take a moment: the one over the limit is the last to come. The last one within
  // the limit is served.
  std::this_thread::sleep_for(Millis(500));
  open.back().send(good_request(target().host()));
  expect_reference(open.back().read_reply(), "the last connection within the limit");
  Connection over(target().port());
  over.send(good_request(target().host()));
  std::string bytes;
  EXPECT_TRUE(over.closes_within(Millis(2000), &bytes)) << "the connection over the limit is kept";
  EXPECT_EQ(bytes.find("200 OK"), std::string::npos) << "the connection over the limit is served";
  open.clear();
  std::this_thread::sleep_for(Millis(500));
  expect_still_serving(std::to_string(kMaxConnections) + " connections");
}

// The largest request of each kind, thirty times in a row, on a server of its own: its memory stays
// under a fixed bound and comes back to where it was after the first round.
TEST(RoofWebHostile, TheLargestRequestsLeaveNoMemoryBehind) {
  RoofWeb own;
  ASSERT_GT(own.port, 0);
  const std::string host = own_host(own.port);
  const std::vector<std::pair<std::string, std::string>> largest = {
      {kGoodPath, padded_to(rows_of(kMaxRows), kMaxBodyBytes)},
      {kGoodPath, padded_to(rows_of(kMaxDrawingRows, "svg"), kMaxBodyBytes)},
      {"/api/input-file",
       [] {
         std::string text;
         while (text.size() < kMaxBodyBytes - 200 - 64)
           text +=
               "3000, 1200, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,"
               " 19, 20, 21\\n# a comment line of the file, left out of its rows\\n";
         text.resize(kMaxBodyBytes - 200 - 64);
         if (text.back() == '\\') text.pop_back();  // not half an escape
         return padded_to("{\"text\":\"" + text + "\"}", kMaxBodyBytes);
       }()},
  };
  const bool measured = !windows_programs() && !kSanitized;
  const std::size_t bound = 192 << 20, near = 64 << 20;
  std::size_t after_first = 0, highest = 0;
  for (int round = 0; round < 30; ++round) {
    for (const auto& [path, body] : largest) {
      HttpReply reply =
          exchange(own.port, http_request("POST", path, host, kJson, body), Millis(20000));
      ASSERT_EQ(reply.status, 200)
          << path << " in round " << round + 1 << ": " << reply.body.substr(0, 200);
    }
    if (!own.running())
      FAIL() << "ROOFWEB ended in round " << round + 1 << ": " << own.how_it_ended();
    if (round == 0) after_first = memory_of(own.pid, "VmRSS");
    highest = std::max(highest, memory_of(own.pid, "VmRSS"));
  }
  if (!measured)
    GTEST_SKIP() << "the memory is not measured: "
                 << (kSanitized ? "AddressSanitizer keeps what is freed"
                                : "the emulator's process is not the server's own memory");
  std::size_t last = memory_of(own.pid, "VmRSS"), peak = memory_of(own.pid, "VmHWM");
  std::printf(
      "ROOFWEB's memory: %zu MiB after the first round, %zu MiB at the end, %zu MiB at its "
      "peak\n",
      after_first >> 20, last >> 20, peak >> 20);
  EXPECT_LT(peak, bound) << "peak " << (peak >> 20) << " MiB";
  EXPECT_LT(highest, bound);
  EXPECT_LT(last, after_first + near) << "after the first round " << (after_first >> 20)
                                      << " MiB, at the end " << (last >> 20) << " MiB";
}

}  // namespace
}  // namespace roof_test
