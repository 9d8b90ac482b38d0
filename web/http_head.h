// The rules a request's head must pass before its body is read or anything is computed: strict
// HTTP, this machine's own Host and port, and computing requests from the page itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roof::web {

// The fields of a request's head that the rules look at, as the HTTP parser read them.
struct RequestHead {
  std::string_view method;
  std::string_view target;
  std::size_t fields = 0;       // header fields in all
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
  std::string_view content_length;  // the last Content-Length
};

// Who the server is: the name the system gives its machine, and the port it listens on.
struct ServerIdentity {
  std::string machine_name;
  unsigned port = 0;
};

// Why a request is refused, or status 0 when it may go on.
struct Refusal {
  int status = 0;
  std::string reason;
};

// Checks `head` in turn: the number of fields (431), one Host (400), one plain length or chunks
// (400), no content coding (415), the Host's name and port (403), a request from another site
// (403).
Refusal check_head(const RequestHead& head, const ServerIdentity& server);

// Checks a request that computes or changes data: it comes from the page itself, of this server's
// origin (403), with a JSON body (415), which a foreign page's form cannot send. A request without
// a body (DELETE) has no media type to show that: it must not come from another site of the same
// domain either (Sec-Fetch-Site same-site, 403).
Refusal check_computing_request(const RequestHead& head);

// The port that the Host header `host` names, 80 when it names none, 0 when it is not a port.
unsigned host_port(std::string_view host);

}  // namespace roof::web
