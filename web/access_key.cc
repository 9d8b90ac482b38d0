/*
 * Looks for the server's key in a request's query first, then in its cookie, and lets the bare
 * page through without either. key_check wraps that decision for the server's admission: a refusal
 * becomes a 401 with its code, and the right key in the address is answered with the cookie that
 * later requests send back. An empty key turns the check off.
 */
#include "web/access_key.h"

#include "http/http_text.h"

namespace roof::web {

using http::hex_digit;
using http::split_target;
using http::trimmed;
namespace {

// True when one of the `separator`-separated NAME=VALUE pairs of `pairs` is `name` with `key` as
// its value. Every such pair is compared whole, whether an earlier one matched or not.
bool holds_key(std::string_view pairs, char separator, std::string_view name, std::string_view key,
               bool* named = nullptr) {
  bool found = false;
  while (!pairs.empty()) {
    std::size_t end = pairs.find(separator);
    std::string_view pair = trimmed(pairs.substr(0, end));
    // The last pair has no separator: npos + 1 wraps to 0, which would leave pairs unchanged and
    // the loop endless.
    pairs = end == std::string_view::npos ? std::string_view() : pairs.substr(end + 1);
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos || trimmed(pair.substr(0, equals)) != name) continue;
    // Set whatever the value, so that a wrong or empty key differs from none.
    if (named != nullptr) *named = true;
    found |= same_key(trimmed(pair.substr(equals + 1)), key);
  }
  return found;
}

}  // namespace

Access check_access(std::string_view method, std::string_view target, std::string_view cookie,
                    std::string_view key) {
  if (key.empty()) return {true, false, "", ""};
  auto [path, query] = split_target(target);
  bool key_in_address = false;
  if (holds_key(query, '&', "key", key, &key_in_address)) return {true, true, "", ""};
  // Comes before the cookie and the bare page, so a wrong key in the address is refused even
  // beside the right cookie.
  if (key_in_address)
    return {false, false, "key_wrong",
            "the key in the address is not this server's: open the address that "
            "ROOFWEB printed when it started"};
  if (holds_key(cookie, ';', kKeyCookie, key)) return {true, false, "", ""};
  // The path is without its query, so /?from=intranet passes too.
  if (method == "GET" && (path == "/" || path == "/index.html")) return {true, false, "", ""};
  return {false, false, "key_needed",
          "this server needs its key: open the address that ROOFWEB printed when "
          "it started, which ends in ?key="};
}

http::KeyCheck key_check(std::string key) {
  if (key.empty()) return nullptr;
  // The check owns its key, as it outlives this call.
  return [key = std::move(key)](const http::RequestHead& head) {
    Access access = check_access(head.method, head.target, head.cookie, key);
    if (!access.allowed) return http::Admission{{401, access.code, access.reason}, ""};
    return http::Admission{{}, access.set_cookie ? key_cookie(key) : ""};
  };
}

std::string key_cookie(std::string_view key) {
  return std::string(kKeyCookie) + "=" + std::string(key) + "; HttpOnly; SameSite=Strict; Path=/";
}

bool same_key(std::string_view a, std::string_view b) {
  // The length of a key is no secret; its digits are, so every one is looked at.
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  // Equal bytes give 0 and a set bit stays set: 'a' ^ 'b' leaves 3.
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

std::string key_text(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (char byte : bytes) {
    // A signed char of 0xa5 would be negative and index before kDigits; unsigned it gives a5.
    auto b = static_cast<unsigned char>(byte);
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

bool is_key_text(std::string_view text) {
  if (text.size() != 2 * kKeyBytes) return false;
  for (char c : text)
    if (hex_digit(c) < 0 || (c >= 'A' && c <= 'F')) return false;  // as key_text writes it
  return true;
}

}  // namespace roof::web
