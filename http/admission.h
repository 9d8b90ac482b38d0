// Who may ask the server: the one place that decides, in this order, whether the request's Host
// is this machine and port, whether it comes from the page itself (its site and origin, and a
// body a foreign page's form cannot send), and whether it holds the key that the program using
// the server asks for. A request that fails two of them gets the refusal of the first.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <functional>
#include <string>

#include "http/http_head.h"

namespace roof::http {

// What the admission decides of a request.
struct Admission {
  Refusal refusal;         // status 0: the request may be served
  std::string set_cookie;  // a Set-Cookie value for its answer, which no cache then keeps; or ""
};

// The key's check that the program using the server gives it: the server knows no key.
using KeyCheck = std::function<Admission(const RequestHead& head)>;

// What the program decides of who may ask: the name the system gives this machine, allowed as a
// Host, and the key's check (none: no key is asked for).
struct AdmissionPolicy {
  std::string machine_name;
  KeyCheck key;
};

// Where a request came: the address of this machine that its connection reached, and the port
// that the server listens on.
struct Arrival {
  boost::asio::ip::address reached;
  unsigned port = 0;
};

// Decides whether `head`, which check_head let through, may be served: `served` when the router
// serves its method on its path, where a body must come as `body` says (JSON unless the route
// takes another).
Admission admit(const AdmissionPolicy& policy, const RequestHead& head, const Arrival& arrival,
                bool served, const BodyType& body = {});

}  // namespace roof::http
