// A request as Boost.Beast reads it: its parser within the server's bounds, and its head for the
// rules of http/http_head.h.
#pragma once

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <string_view>

#include "http/http_head.h"

namespace roof::http {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// Sets the parser's limits of the header block and of the body.
void bound_request(RequestParser& parser);

// The fields of `request`'s head that the rules look at, the head `head_bytes` long as the parser
// took it; the head views `request`'s own bytes.
RequestHead head_of(const RequestParser::value_type& request, std::size_t head_bytes);

// True when the request asks to be told before it sends its body (Expect: 100-continue).
bool expects_continue(const RequestParser::value_type& request);

// True for a fault in the request's bytes, as against a fault of the connection.
bool is_http_fault(const boost::beast::error_code& error);

}  // namespace roof::http
