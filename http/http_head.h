// The rules a request's head must pass before its body is read or anything is computed: strict
// HTTP (check_head), and the rules of who sends it that the admission (http/admission.h) applies in
// its turn: a request from another site, and requests that compute or change data from the page
// itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roof::http {

// The fields of a request's head that the rules look at, as the HTTP parser read them.
struct RequestHead {
  std::string_view method;
  std::string_view target;
  std::size_t head_bytes = 0;   // the request line and the header block, with their line ends
  std::size_t fields = 0;       // header fields in all
  std::string_view repeated;    // the name of a field that may stand once and stands again
  std::size_t host_fields = 0;  // Host fields: exactly one is HTTP
  std::string_view host;
  bool has_origin = false;
  std::string_view origin;
  std::string_view sec_fetch_site;
  std::string_view sec_fetch_mode;
  bool has_content_type = false;
  std::string_view content_type;
  bool has_content_encoding = false;
  std::string_view content_encoding;
  bool has_transfer_encoding = false;
  std::string_view transfer_encoding;
  std::size_t content_length_fields = 0;
  std::string_view content_length;
  std::string_view cookie;  // the first Cookie field: a browser sends one
};

// The media type that a route takes its body as, and the code of the 415 that refuses a body sent
// as another: JSON for every route but one that takes a file's bytes, such as an image.
struct BodyType {
  std::string_view media_type = "application/json";
  std::string_view code = "not_json";
};

// Why a request is refused, or status 0 when it may go on: the code that never changes, and the
// English reason beside it.
struct Refusal {
  int status = 0;
  std::string code;
  std::string reason;
};

// Checks `head` in turn: its size and the number of fields (431), one Host (400), each field the
// rules read once (400), one plain length or chunks (400), no content coding (415).
Refusal check_head(const RequestHead& head);

// Checks that the browser did not send the request from another site (403), unless it is its own
// navigation to the page ("/" or "/index.html"), which a link on another site may lead to.
Refusal check_site(const RequestHead& head);

// True for a method that computes on a body or changes data: anything but GET, HEAD and OPTIONS.
bool changes_data(std::string_view method);

// Checks who sends a request that changes data, whatever its path: the page itself, of this
// server's origin and not marked by the browser as from another site, be it another port of this
// machine (403).
Refusal check_request_origin(const RequestHead& head);

// Checks a request that computes or changes data (POST, PUT, DELETE) on a path that takes it: its
// origin as check_request_origin does, and with a body, one sent as `body` (415): JSON, or an
// image, neither of which a foreign page's form can send. DELETE has no body.
Refusal check_computing_request(const RequestHead& head, const BodyType& body);
// The same of a route that takes JSON, as all but a few do.
Refusal check_computing_request(const RequestHead& head);

}  // namespace roof::http
