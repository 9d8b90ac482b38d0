/*
 * Turns a request parsed by Boost.Beast into the plain RequestHead that the head's rules judge,
 * and sets the parser's size limits. bound_request must run before parsing for its limits to
 * count. head_of refuses nothing itself: it counts fields, notes a repeated one and keeps views of
 * the values. Those views point into the request, which must outlive the RequestHead unchanged.
 */
#include "http/http_request.h"

#include "http/http_text.h"
#include "http/server_limits.h"

namespace roof::http {
namespace {

namespace http = boost::beast::http;

std::string_view view(boost::beast::string_view text) {
  return {text.data(), text.size()};
}

// The fields that the rules read one copy of, beside Host and Content-Length, which they count.
bool is_single_field(const boost::beast::http::fields::value_type& field) {
  switch (field.name()) {
    case http::field::origin:
    case http::field::content_type:
    case http::field::content_encoding:
    case http::field::transfer_encoding:
    // expects_continue reads a single copy of this one.
    case http::field::expect:
      return true;
    default:
      return same_text(view(field.name_string()), "Sec-Fetch-Site") ||
             same_text(view(field.name_string()), "Sec-Fetch-Mode");
  }
}

}  // namespace

void bound_request(RequestParser& parser) {
  parser.header_limit(kMaxHeaderBytes);
  parser.body_limit(kMaxBodyBytes);
}

RequestHead head_of(const RequestParser::value_type& request, std::size_t head_bytes) {
  RequestHead head;
  head.method = view(request.method_string());
  head.target = view(request.target());
  head.head_bytes = head_bytes;
  for (const auto& field : request) {
    ++head.fields;
    // One repeated name is enough for check_head to refuse. Of two Origin fields, the first
    // already counts 2.
    if (head.repeated.empty() && is_single_field(field) && request.count(field.name_string()) > 1)
      head.repeated = view(field.name_string());
    std::string_view value = view(field.value());
    switch (field.name()) {
      case http::field::host:
        // Of several Host fields the last value stays, but the count makes check_head refuse them.
        ++head.host_fields;
        head.host = value;
        break;
      case http::field::origin:
        head.has_origin = true;
        head.origin = value;
        break;
      case http::field::content_type:
        head.has_content_type = true;
        head.content_type = value;
        break;
      case http::field::content_encoding:
        head.has_content_encoding = true;
        head.content_encoding = value;
        break;
      case http::field::transfer_encoding:
        head.has_transfer_encoding = true;
        head.transfer_encoding = value;
        break;
      case http::field::content_length:
        ++head.content_length_fields;
        head.content_length = value;
        break;
      case http::field::cookie:
        // An empty Cookie field gives way to a later one.
        if (head.cookie.empty()) head.cookie = value;
        break;
      default:
        if (same_text(view(field.name_string()), "Sec-Fetch-Site")) head.sec_fetch_site = value;
        if (same_text(view(field.name_string()), "Sec-Fetch-Mode")) head.sec_fetch_mode = value;
    }
  }
  return head;
}

bool expects_continue(const RequestParser::value_type& request) {
  // A missing Expect field reads as empty text, which gives false.
  return same_text(view(request[http::field::expect]), "100-continue");
}

bool is_http_fault(const boost::beast::error_code& error) {
  // Beast's HTTP errors share one category, so any of them serves to fetch it. A socket error
  // gives false, but http::error::end_of_stream gives true.
  return error.category() == http::make_error_code(http::error::bad_method).category();
}

}  // namespace roof::http
