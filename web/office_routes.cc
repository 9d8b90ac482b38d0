/*
 * Serves the office's settings, its seal and the prices last saved. office_route picks a handler
 * by path and then by method; store_route makes a Route of the handler, which takes the store and
 * the request's body, and a method that is not served gets wrong_method with the list of those
 * that are. Saving and removing answer with the office read back from the store, so the caller
 * gets the stored state and not an echo of its request.
 */
#include "web/office_routes.h"

#include "estimate/office_json.h"
#include "http/http_text.h"
#include "http/json_body.h"
#include "web/store_route.h"

namespace roof::web {
namespace {

using estimate::Office;
using nlohmann::json;

// The media type of the seal, as it is taken and sent.
constexpr http::BodyType kPng = {"image/png", "not_png"};

Answer office_answer(const Office& office) {
  return {200, "application/json", estimate::office_json(office).dump()};
}

Answer saved_office(estimate::Store& store, std::string_view body) {
  json parsed;
  http::BodyRefusal unread;
  if (!http::read_json_body(body, parsed, unread)) return http::refusal_answer(unread);
  // read_office works on the stored office, so whatever it leaves untouched goes to save_office
  // with its stored value. A refusal returns before anything is saved.
  Office office = store.office();
  estimate::FieldRefusal refusal;
  if (!estimate::read_office(parsed, office, refusal))
    return error_answer(refusal.status, refusal.code, refusal.reason, refusal.details);
  store.save_office(office);
  return office_answer(store.office());
}

Answer saved_seal(estimate::Store& store, std::string_view png) {
  estimate::SealFault fault = estimate::seal_fault(png);
  if (fault.status != 0) {
    json details = json::object();
    // Only the 413 has a limit to report; other faults send empty details.
    if (fault.status == 413) details["limit"] = estimate::kMaxSealBytes;
    return error_answer(fault.status, fault.code, fault.reason, details);
  }
  store.save_seal(png);
  return office_answer(store.office());
}

Answer seal_answer(estimate::Store& store) {
  Office office = store.office();
  if (office.seal.empty()) return error_answer(404, "no_seal", "the office has no seal");
  // office is this function's own object, so the seal's bytes can be moved out of it into the
  // answer.
  return {200, std::string(kPng.media_type), std::move(office.seal)};
}

// The price last saved for each shape and pricing: what a new roof of it starts from.
Answer prices_answer(estimate::Store& store) {
  json prices = json::array();
  for (const estimate::LastPrice& last : store.last_prices())
    prices.push_back({{"shape", last.shape},
                      {"pricing", estimate::pricing_name(last.pricing)},
                      {"unit_price", last.unit_price}});
  return {200, "application/json", json{{"prices", std::move(prices)}}.dump()};
}

Route office_settings_route(EstimateStore* store, std::string_view method) {
  if (method == "GET")
    return store_route(
        store, [](estimate::Store& s, std::string_view) { return office_answer(s.office()); });
  if (method == "PUT") return store_route(store, saved_office);
  return wrong_method(method, "/api/office", "GET, PUT");
}

Route seal_route(EstimateStore* store, std::string_view method) {
  if (method == "GET")
    return store_route(store, [](estimate::Store& s, std::string_view) { return seal_answer(s); });
  if (method == "PUT") {
    Route route = store_route(store, saved_seal);
    // The body of this PUT is an image, so the route's body type is replaced before the route is
    // returned; GET and DELETE keep what store_route set.
    route.body_type = kPng;
    return route;
  }
  if (method == "DELETE")
    return store_route(store, [](estimate::Store& s, std::string_view) {
      s.remove_seal();
      return office_answer(s.office());
    });
  return wrong_method(method, "/api/office/seal", "GET, PUT, DELETE");
}

}  // namespace

bool office_route(EstimateStore* store, std::string_view method, std::string_view target,
                  Route& route) {
  // The paths below must match in full: "/api/office/" is none of them, so the result is false and
  // route is left as it was.
  std::string_view path = http::split_target(target).path;
  if (path == "/api/office") {
    route = office_settings_route(store, method);
    return true;
  }
  if (path == "/api/office/seal") {
    route = seal_route(store, method);
    return true;
  }
  if (path == "/api/office/prices") {
    route = method == "GET" ? store_route(store, [](estimate::Store& s,
                                                    std::string_view) { return prices_answer(s); })
                            : wrong_method(method, "/api/office/prices", "GET");
    return true;
  }
  return false;
}

}  // namespace roof::web
