// Fuzz target: any bytes as ROOFWEB's connection reads them. The first byte says where the rest is
// cut in two pieces, as they may come off the network; the pieces go through the server's bounded
// parser one request after another, as a kept-alive connection sends them. Each complete head goes
// through the server's rules and each complete body through its JSON readers, and what they let
// through must keep the bounds and the answers that every hostile request meets.

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "http/admission.h"
#include "http/http_head.h"
#include "http/http_request.h"
#include "http/http_text.h"
#include "http/json_body.h"
#include "http/server_limits.h"
#include "web/rows_request.h"

namespace {

namespace http = boost::beast::http;
using nlohmann::json;
using roof::http::kMaxBodyBytes;
using roof::http::kMaxHeaderBytes;
using roof::http::same_text;
using roof::http::trimmed;

// The server as the requests' Host must name it: its machine's name, the address that the request
// came to, and its port.
const roof::http::AdmissionPolicy kPolicy{"roofhost", nullptr};
const roof::http::Arrival kArrival{boost::asio::ip::make_address_v4("127.0.0.1"), 8080};
// Requests of one input that are read; more add nothing but time.
constexpr int kMaxRequests = 4;

std::string_view input_text;

[[noreturn]] void broken(const char* rule) {
  std::fprintf(stderr, "broken: %s\ninput:", rule);
  for (unsigned char c : input_text) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void require(bool holds, const char* rule) {
  if (!holds) broken(rule);
}

std::string_view view(boost::beast::string_view text) {
  return {text.data(), text.size()};
}

// The request's bytes as the connection's buffer holds them: what has come and not been parsed.
struct Wire {
  std::string_view pieces[2];
  int next = 0;
  std::string buffer;

  bool more() {
    if (next == 2) return false;
    buffer.append(pieces[next++]);
    return true;
  }
};

enum class Step { done, waiting, refused };

// Puts what the wire holds into the parser until `finished` says so, taking further pieces as the
// parser asks for them.
template <typename Finished>
Step feed(Wire& wire, roof::http::RequestParser& parser, std::size_t& consumed, Finished finished) {
  while (!finished()) {
    // As Beast's own reads do: an empty buffer waits for bytes instead of being put.
    if (wire.buffer.empty() && !wire.more()) return Step::waiting;
    boost::beast::error_code error;
    std::size_t used = parser.put(boost::asio::buffer(wire.buffer), error);
    wire.buffer.erase(0, used);
    consumed += used;
    if (error == http::error::need_more) {
      if (!wire.more()) return Step::waiting;
      continue;
    }
    if (error) {
      // Every fault of the bytes is answered: only a fault of the connection closes it silently.
      require(roof::http::is_http_fault(error), "a parser's fault is not an HTTP fault");
      return Step::refused;
    }
  }
  return Step::done;
}

std::size_t fields_named(const roof::http::RequestParser::value_type& request, http::field name) {
  std::size_t count = 0;
  for (const auto& field : request) count += field.name() == name;
  return count;
}

// True when `compare` takes the value of each field `name` of the request; true when there is none.
template <typename Compare>
bool every_field(const roof::http::RequestParser::value_type& request, http::field name,
                 Compare compare) {
  for (const auto& field : request)
    if (field.name() == name && !compare(trimmed(view(field.value())))) return false;
  return true;
}

// The port of a Host after its last colon outside brackets, as digits; 0 when there is none.
unsigned port_digits(std::string_view host) {
  std::size_t colon = host.rfind(':');
  std::size_t close = host.rfind(']');
  if (colon == std::string_view::npos || (close != std::string_view::npos && colon < close))
    return 0;
  std::string_view digits = host.substr(colon + 1);
  if (digits.empty()) return 0;
  unsigned long port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + static_cast<unsigned long>(c - '0');
    if (port > 65535) return 0;
  }
  return static_cast<unsigned>(port);
}

void check_passed_head(const roof::http::RequestParser& parser) {
  const auto& request = parser.get();
  std::size_t fields = std::distance(request.begin(), request.end());
  require(fields <= roof::http::kMaxHeaderFields, "a head of too many fields passed");
  require(fields_named(request, http::field::host) == 1, "a head passed without exactly one Host");
  std::string_view host = view(request[http::field::host]);
  require(port_digits(host) == kArrival.port, "a head passed whose Host names another port");
  for (char c : host)
    require(static_cast<unsigned char>(c) > ' ' && c != 0x7f, "a Host with a control byte passed");
  require(fields_named(request, http::field::transfer_encoding) <= 1,
          "a head passed with a list of transfer codings in several fields");
  require(every_field(request, http::field::transfer_encoding,
                      [](std::string_view v) { return same_text(v, "chunked"); }),
          "a head passed with a transfer coding other than chunked");
  require(!(parser.chunked() && fields_named(request, http::field::content_length) > 0),
          "a head passed with both chunks and a length");
  require(every_field(request, http::field::content_encoding,
                      [](std::string_view v) { return same_text(v, "identity"); }),
          "a head passed with a content coding");
  // Only the browser's navigation to the page may come from another site.
  std::string_view path = roof::http::split_target(view(request.target())).path;
  bool opens_page = request.method() == http::verb::get && (path == "/" || path == "/index.html");
  for (const auto& field : request)
    require(opens_page || !(same_text(view(field.name_string()), "Sec-Fetch-Site") &&
                            same_text(trimmed(view(field.value())), "cross-site")),
            "a request from another site passed");
}

void check_passed_computing_request(const roof::http::RequestParser::value_type& request,
                                    const roof::http::RequestParser& parser) {
  std::string own = "http://" + std::string(view(request[http::field::host]));
  require(every_field(request, http::field::origin,
                      [&](std::string_view v) { return same_text(v, own); }),
          "a computing request of another origin passed");
  // A request without a body (a DELETE) has no media type to show.
  bool has_body = parser.chunked() || parser.content_length().value_or(0) > 0;
  require(!has_body || fields_named(request, http::field::content_type) >= 1,
          "a computing request with a body but no Content-Type passed");
}

// Levels of arrays and objects within `value`, itself counted.
int depth_of(const json& value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const json& inner : value) deepest = std::max(deepest, depth_of(inner));
  return deepest + 1;
}

bool finite_numbers(const json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (!value.is_structured()) return true;
  for (const json& inner : value)
    if (!finite_numbers(inner)) return false;
  return true;
}

bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80       ? 1
                         : lead >> 5 == 6  ? 2
                         : lead >> 4 == 14 ? 3
                         : lead >> 3 == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if (byte(i + k) >> 6 != 2) return false;
      code = code << 6 | (byte(i + k) & 0x3f);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
      return false;
    i += length;
  }
  return true;
}

void check_body(std::string_view body) {
  json parsed;
  std::string error;
  bool read = roof::http::parse_json_body(body, parsed, error);
  if (!read) {
    require(!error.empty(), "a body refused without a reason");
    require(parsed.is_null(), "a refused body left a document behind");
  } else {
    require(error.empty(), "a body read with a reason");
    require(depth_of(parsed) <= roof::http::kMaxJsonDepth, "a body nested too deep was read");
    require(finite_numbers(parsed), "a body with a number out of range was read");
  }

  roof::web::RowsRequest request;
  roof::web::BodyRefusal rows_refusal;
  if (!roof::web::parse_rows_request(body, request, rows_refusal)) {
    require(!rows_refusal.reason.empty(), "a rows request refused without a reason");
    require(rows_refusal.code == (read ? "bad_request" : "bad_json"),
            "a rows request refused with the code of another fault");
    return;
  }
  require(read && parsed.is_object(), "a rows request read from a body that is no object");
  const json& rows = parsed.at("rows");
  require(rows.is_array() && rows.size() == request.rows.size(), "rows lost or added");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    require(rows[r].is_array() && rows[r].size() == request.rows[r].size(), "values lost or added");
    for (std::size_t v = 0; v < rows[r].size(); ++v) {
      require(rows[r][v].is_string(), "a rows request with a value that is not a string");
      require(rows[r][v].get_ref<const std::string&>() == request.rows[r][v],
              "a value not as typed");
      require(is_utf8(request.rows[r][v]), "a value that is not UTF-8");
    }
  }
}

// Reads one request off the wire; false when the connection would not go on to a next one.
bool read_request(Wire& wire) {
  roof::http::RequestParser parser;
  roof::http::bound_request(parser);
  std::uint64_t announced = 0;
  auto on_chunk = [&](std::uint64_t size, boost::beast::string_view, boost::beast::error_code&) {
    announced += size;
    require(announced <= kMaxBodyBytes, "chunks announced beyond the body's bound were taken");
  };
  parser.on_chunk_header(on_chunk);

  std::size_t consumed = 0;
  if (feed(wire, parser, consumed, [&] { return parser.is_header_done(); }) != Step::done)
    return false;
  // The parser bounds the request line and the fields each; the rules bound them together.
  require(consumed <= 2 * kMaxHeaderBytes, "a head beyond its bound was read");
  if (parser.content_length())
    require(*parser.content_length() <= kMaxBodyBytes, "a length beyond the body's bound passed");

  const auto& request = parser.get();
  roof::http::RequestHead head = roof::http::head_of(request, consumed);
  roof::http::Refusal refusal = roof::http::check_head(head);
  // As on a path that takes the request: a body that computes comes as JSON.
  if (refusal.status == 0) refusal = roof::http::admit(kPolicy, head, kArrival, true).refusal;
  if (refusal.status == 0) {
    require(consumed <= kMaxHeaderBytes, "a head beyond its bound passed");
    check_passed_head(parser);
    if (roof::http::changes_data(head.method)) check_passed_computing_request(request, parser);
  } else {
    require(!refusal.reason.empty(), "a head refused without a reason");
  }
  static_cast<void>(roof::http::expects_continue(request));

  Step body = feed(wire, parser, consumed, [&] { return parser.is_done(); });
  if (body != Step::done) return false;
  require(request.body().size() <= kMaxBodyBytes, "a body beyond its bound was complete");
  check_body(request.body());
  return refusal.status == 0 && request.keep_alive();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  input_text = {reinterpret_cast<const char*>(data), size};
  std::string_view bytes = input_text.substr(1);
  std::size_t cut = bytes.size() * data[0] / 255;
  Wire wire;
  wire.pieces[0] = bytes.substr(0, cut);
  wire.pieces[1] = bytes.substr(cut);
  wire.more();
  for (int i = 0; i < kMaxRequests && read_request(wire); ++i) {
  }
  return 0;
}
