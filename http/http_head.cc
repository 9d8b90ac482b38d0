#include "http/http_head.h"

#include "http/http_text.h"
#include "http/server_limits.h"

namespace roof::http {
namespace {

// The media type without its parameters: "application/json" of "application/json; charset=utf-8".
std::string_view media_type(std::string_view content_type) {
  return trimmed(content_type.substr(0, content_type.find(';')));
}

// The browser's own navigation to the page: a link from another site may lead to it.
bool opens_the_page(const RequestHead& head) {
  std::string_view path = split_target(head.target).path;
  return head.method == "GET" && same_text(head.sec_fetch_mode, "navigate") &&
         (path == "/" || path == "/index.html");
}

// Decimal digits alone: the parser would also take a list of one number repeated ("5, 5"), which
// a proxy in front of the server may read otherwise.
bool is_plain_number(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

Refusal refuse(int status, const char* code, std::string reason) {
  return {status, code, std::move(reason)};
}

}  // namespace

Refusal check_head(const RequestHead& head) {
  if (head.head_bytes > kMaxHeaderBytes)
    return refuse(431, "head_too_large",
                  "the request line and header fields are longer than " +
                      std::to_string(kMaxHeaderBytes) + " bytes");
  if (head.fields > kMaxHeaderFields)
    return refuse(
        431, "head_too_large",
        "a request may have at most " + std::to_string(kMaxHeaderFields) + " header fields");
  if (head.host_fields != 1) return refuse(400, "bad_head", "a request must name its Host once");
  // Judged by one copy, a field could pass the rules while the server or a proxy in front of it
  // takes another.
  if (!head.repeated.empty())
    return refuse(400, "bad_head",
                  "a request may have one " + std::string(head.repeated) + " field");
  if (head.has_transfer_encoding && !same_text(trimmed(head.transfer_encoding), "chunked"))
    return refuse(400, "bad_head", "the only transfer coding taken is chunked");
  if (head.has_transfer_encoding && head.content_length_fields > 0)
    return refuse(400, "bad_head",
                  "a request may not have both Content-Length and Transfer-Encoding");
  if (head.content_length_fields > 1)
    return refuse(400, "bad_head", "a request may have one Content-Length");
  if (head.content_length_fields == 1 && !is_plain_number(head.content_length))
    return refuse(400, "bad_head", "a Content-Length must be a plain number");
  if (head.has_content_encoding && !same_text(trimmed(head.content_encoding), "identity"))
    return refuse(415, "encoded_body", "a body must not be encoded (Content-Encoding)");
  return {};
}

Refusal check_site(const RequestHead& head) {
  if (same_text(head.sec_fetch_site, "cross-site") && !opens_the_page(head))
    return refuse(403, "foreign_origin", "a request from another site is refused");
  return {};
}

bool changes_data(std::string_view method) {
  return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

Refusal check_request_origin(const RequestHead& head) {
  if (head.has_origin && !same_text(head.origin, "http://" + std::string(head.host)))
    return refuse(403, "foreign_origin",
                  "a request from the origin " + std::string(head.origin) + " is refused");
  // A page of another port or name of the same machine is same-site, yet no page of this server.
  if (same_text(head.sec_fetch_site, "cross-site") || same_text(head.sec_fetch_site, "same-site"))
    return refuse(
        403, "foreign_origin",
        "a request from another site (" + std::string(head.sec_fetch_site) + ") is refused");
  return {};
}

Refusal check_computing_request(const RequestHead& head, const BodyType& body) {
  if (Refusal refusal = check_request_origin(head); refusal.status != 0) return refusal;
  // Without a body (a DELETE) there is no media type to show: its origin tells.
  bool has_body = head.has_transfer_encoding ||
                  (head.content_length_fields > 0 && trimmed(head.content_length) != "0");
  if (!has_body) return {};
  if (!head.has_content_type || !same_text(media_type(head.content_type), body.media_type))
    return {415, std::string(body.code),
            "the body must be sent as " + std::string(body.media_type)};
  return {};
}

Refusal check_computing_request(const RequestHead& head) {
  return check_computing_request(head, BodyType{});
}

}  // namespace roof::http
