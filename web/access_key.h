// Who may use a server that listens on the office network: whoever holds its key, given once in
// the page's address (?key=HEX) and kept from then on in a cookie that the browser sends back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "http/admission.h"

namespace roof::web {

// The cookie that carries the key.
inline constexpr std::string_view kKeyCookie = "roofweb_key";
// Random bytes of a key; its text is twice as many hex digits.
inline constexpr std::size_t kKeyBytes = 32;

// What a request's key allows.
struct Access {
  bool allowed = false;
  bool set_cookie = false;  // the right key came in the address: the answer hands out the cookie
  std::string code;         // when it is refused (401): key_needed, or key_wrong
  std::string reason;       // why it is refused, for a person
};

// Decides from the request's target, its Cookie header and the server's key (empty: no key is
// needed, as on loopback). The page itself without a key in its address is allowed, so that the
// browser shows it and it can ask for the keyed address.
Access check_access(std::string_view method, std::string_view target, std::string_view cookie,
                    std::string_view key);

// The server's check of `key` by check_access, which hands out the cookie with the answer to the
// address that holds the key; none when `key` is empty.
http::KeyCheck key_check(std::string key);

// The Set-Cookie value that keeps `key` in the browser for this server's pages alone.
std::string key_cookie(std::string_view key);

// True when `a` and `b` are equal, in a time that does not tell how much of them agrees.
bool same_key(std::string_view a, std::string_view b);

// The key's text of random bytes: lowercase hex.
std::string key_text(std::string_view bytes);

// True for a key's text: 2 * kKeyBytes lowercase hex digits.
bool is_key_text(std::string_view text);

}  // namespace roof::web
