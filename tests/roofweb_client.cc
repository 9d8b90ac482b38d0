/*
 * Each verb method funnels into request, which builds the header lines as text, sends the message
 * through exchange and has reply_of turn the outcome into a Reply, keeping no state between calls.
 */
#include "tests/roofweb_client.h"

namespace roof_test {

std::string Reply::header(std::string_view name) const {
  // A missing field and one with an empty value look the same to the caller.
  const std::string* value = field_named(headers, name);
  return value != nullptr ? *value : "";
}

Reply reply_of(const HttpReply& answer) {
  // A cut-off answer loses even the status and headers that did arrive, so complete() is false.
  if (!answer.complete || answer.status == 0) return {};
  // With exceptions off, a body such as HTML gives a discarded value instead of throwing.
  return {answer.status, answer.headers, answer.body,
          nlohmann::json::parse(answer.body, nullptr, false)};
}

Reply RoofWebClient::request(const std::string& method, const std::string& path,
                             const std::string& body, const Fields& fields) const {
  std::string head;
  for (const auto& [name, value] : fields) head += name + ": " + value + "\r\n";
  if (!body.empty() && field_named(fields, "Content-Type") == nullptr)
    head += "Content-Type: application/json\r\n";
  head += "Connection: close\r\n";
  std::string named = host.empty() ? address + ":" + std::to_string(port) : host;
  return reply_of(exchange(port, http_request(method, path, named, head, body), deadline, address));
}

Reply RoofWebClient::get(const std::string& path, const Fields& fields) const {
  return request("GET", path, "", fields);
}

Reply RoofWebClient::post(const std::string& path, const std::string& body,
                          const Fields& fields) const {
  return request("POST", path, body, fields);
}

Reply RoofWebClient::put(const std::string& path, const std::string& body,
                         const Fields& fields) const {
  return request("PUT", path, body, fields);
}

// Not called delete, which is a C++ keyword.
Reply RoofWebClient::remove(const std::string& path, const Fields& fields) const {
  return request("DELETE", path, "", fields);
}

}  // namespace roof_test
