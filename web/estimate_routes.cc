#include "web/estimate_routes.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "estimate/arithmetic.h"
#include "estimate/calendar.h"
#include "estimate/csv_export.h"
#include "estimate/estimate_json.h"
#include "estimate/figures.h"
#include "estimate/store.h"
#include "estimate/xlsx_export.h"
#include "http/http_text.h"
#include "http/json_body.h"
#include "web/store_route.h"

namespace roof::web {

using http::BodyRefusal;
using http::hex_digit;
using http::parse_json_body;
using http::read_json_body;
using http::refusal_answer;
using http::split_target;

namespace {

using estimate::Estimate;
using nlohmann::json;

Answer json_answer(int status, const json& body) {
  return {status, "application/json", body.dump()};
}

// The estimate as the API sends it, with its figures as the store keeps them.
Answer estimate_answer(int status, const Estimate& stored, const estimate::Figures& figures) {
  return {status, "application/json", estimate::estimate_json_text(stored, figures)};
}

// A query's value with its %XX and + decoded; none for a broken escape.
std::optional<std::string> decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] != '%') {
      out.push_back(text[i]);
    } else if (i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A; a character of several UTF-8 bytes is put
      // together byte by byte.
      out.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The raw value of `name` in the target's query; none when it has none.
std::optional<std::string_view> query_value(std::string_view target, std::string_view name) {
  std::string_view query = split_target(target).query;
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
      return pair.substr(name.size() + 1);
  }
  return std::nullopt;
}

// The id of "7" or "7/export.csv", and a list's cursor: a positive decimal number without leading
// zeros.
std::optional<std::int64_t> id_of(std::string_view digits) {
  std::int64_t id = 0;
  // from_chars would take a minus sign: "-1" names no estimate.
  if (digits.empty() || digits[0] < '1' || digits[0] > '9') return std::nullopt;
  auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (fault != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

// What a list's request asks for: its search text and the cursor of the page it continues.
struct ListQuery {
  std::string search;
  std::optional<std::int64_t> after;
};

// The list's query of `target`, or the refusal of it.
std::optional<ListQuery> list_query_of(std::string_view target, BodyRefusal& refusal) {
  ListQuery list;
  if (std::optional<std::string_view> q = query_value(target, "q")) {
    std::optional<std::string> search = decoded(*q);
    if (!search) {
      refusal = {"bad_request", "the query's q has a broken %-escape", {{"field", "q"}}};
      return std::nullopt;
    }
    list.search = std::move(*search);
  }
  if (std::optional<std::string_view> after = query_value(target, "after")) {
    if (after->find_first_not_of("0123456789") == std::string_view::npos)
      list.after = id_of(*after);
    if (!list.after) {
      refusal = {"bad_request",
                 "after must be the cursor of a page, as the list's next gives it",
                 {{"field", "after"}}};
      return std::nullopt;
    }
  }
  return list;
}

Answer not_found(std::int64_t id) {
  return error_answer(404, "no_estimate", "there is no estimate " + std::to_string(id));
}

Answer refused_estimate(const estimate::FieldRefusal& refusal) {
  return error_answer(refusal.status, refusal.code, refusal.reason, refusal.details);
}

// 409 for a save at `revision` of an estimate changed since: the reason, and the estimate as it is
// now stored, with its own figures, for the page to show.
Answer conflict(std::int64_t revision, const Estimate& stored, const estimate::Figures& figures) {
  json why = "the estimate was changed by someone else since revision " + std::to_string(revision) +
             ": it is now at revision " + std::to_string(stored.revision);
  return {409, "application/json",
          "{\"code\":\"stale_revision\",\"error\":" + why.dump() +
              ",\"estimate\":" + estimate::estimate_json_text(stored, figures) + "}"};
}

// One page of the list, from the estimates' own records: no row is read, none computed.
Answer listed(estimate::Store& store, const ListQuery& query) {
  estimate::ListPage page = store.list(query.search, query.after);
  json list = json::array();
  for (const estimate::ListedEstimate& stored : page.estimates)
    list.push_back(estimate::listed_json(stored));
  return json_answer(200, {{"estimates", list},
                           {"next", page.next ? json(std::to_string(*page.next)) : json(nullptr)}});
}

Answer created(estimate::Store& store, std::string_view body) {
  Estimate fresh;
  fresh.date = store.today();
  json parsed;
  BodyRefusal unread;
  if (!read_json_body(body, parsed, unread)) return refusal_answer(unread);
  estimate::FieldRefusal refusal;
  if (!estimate::read_estimate(parsed, fresh, refusal)) return refused_estimate(refusal);
  // A new quote's prices stand for a month from its date unless it says for how long.
  if (!parsed.contains("valid_until"))
    fresh.valid_until = estimate::days_after(fresh.date, estimate::kDaysAQuoteStands);
  estimate::Figures figures;
  Estimate stored = store.create(fresh, &figures);
  return estimate_answer(201, stored, figures);
}

Answer saved(estimate::Store& store, std::int64_t id, std::string_view body) {
  std::optional<Estimate> edited = store.find_fields(id);
  if (!edited) return not_found(id);
  std::int64_t revision = 0;
  json parsed;
  BodyRefusal unread;
  if (!read_json_body(body, parsed, unread)) return refusal_answer(unread);
  // A save that leaves out the rows keeps those stored.
  if (parsed.is_object() && !parsed.contains("rows")) {
    std::optional<Estimate> stored = store.find(id);
    if (!stored) return not_found(id);
    edited->rows = std::move(stored->rows);
  }
  estimate::FieldRefusal refusal;
  if (!estimate::read_estimate(parsed, *edited, refusal, &revision))
    return refused_estimate(refusal);
  estimate::Figures figures;
  switch (store.save(*edited, revision, &figures)) {
    case estimate::Saved::saved:
      return estimate_answer(200, *edited, figures);
    case estimate::Saved::missing:
      return not_found(id);
    case estimate::Saved::conflict:
      break;
  }
  return conflict(revision, *edited, figures);
}

// The name of a file to save, percent-encoded for filename*=UTF-8''.
std::string encoded_name(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Goes byte by byte, so a UTF-8 letter of three bytes becomes three escapes and a space becomes
  // %20. The bytes are unsigned so that c >> 4 stays within 0 to 15.
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// A download: estimate-7.csv, or the estimate's own name where the browser takes UTF-8.
Answer download(std::string media_type, std::string body, const Estimate& stored,
                const char* extension) {
  std::string file = "estimate-" + std::to_string(stored.id) + extension;
  std::string disposition = "attachment; filename=\"" + file + "\"";
  // Quotes and line breaks in the estimate's name reach the header only as %22 and %0A.
  if (!stored.name.empty())
    disposition += "; filename*=UTF-8''" + encoded_name(stored.name + extension);
  return {200, std::move(media_type), std::move(body), {{"Content-Disposition", disposition}}};
}

Answer exported(estimate::Store& store, std::int64_t id, bool xlsx) {
  std::optional<Estimate> stored = store.find(id);
  if (!stored) return not_found(id);
  estimate::Figures figures = estimate::figures_of(*stored);
  // The issuer that the quote names: the office's settings as they are now.
  estimate::Office office = store.office();
  if (!xlsx)
    return download("text/csv; charset=utf-8", estimate::csv_export(*stored, figures, office),
                    *stored, ".csv");
  estimate::Workbook book = estimate::xlsx_export(*stored, figures, office);
  // The estimate as it stands is what cannot be a workbook: edited, it can; its csv keeps all.
  if (!book.refused.empty())
    return error_answer(409, "not_a_workbook",
                        "the estimate cannot be a workbook as it stands: " + book.refused);
  if (!book.bytes)
    return error_answer(500, "server_fault", "the workbook could not be made: no room for it");
  return download("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                  std::move(*book.bytes), *stored, ".xlsx");
}

Answer removed(estimate::Store& store, std::int64_t id) {
  if (!store.remove(id)) return not_found(id);
  return json_answer(200, {{"deleted", id}});
}

Route list_route(EstimateStore* estimates, std::string_view method, std::string_view target) {
  if (method == "POST")
    return store_route(estimates, [](estimate::Store& store, std::string_view body) {
      return created(store, body);
    });
  if (method != "GET") return wrong_method(method, "/api/estimates", "GET, POST");
  BodyRefusal refusal;
  std::optional<ListQuery> query = list_query_of(target, refusal);
  if (!query) {
    Route route;
    route.refusal = refusal_answer(refusal);
    return route;
  }
  return store_route(estimates,
                     [query = std::move(*query)](estimate::Store& store, std::string_view) {
                       return listed(store, query);
                     });
}

Route estimate_path_route(EstimateStore* estimates, std::string_view method, std::string_view path,
                          std::int64_t id) {
  if (method == "GET")
    return store_route(estimates, [id](estimate::Store& store, std::string_view) {
      estimate::Figures figures;
      std::optional<Estimate> stored = store.find(id, &figures);
      return stored ? estimate_answer(200, *stored, figures) : not_found(id);
    });
  if (method == "PUT")
    return store_route(estimates, [id](estimate::Store& store, std::string_view body) {
      return saved(store, id, body);
    });
  if (method == "DELETE")
    return store_route(
        estimates, [id](estimate::Store& store, std::string_view) { return removed(store, id); });
  return wrong_method(method, path, "GET, PUT, DELETE");
}

}  // namespace

std::shared_ptr<EstimateStore> open_estimate_store(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no file for the estimates: give one with --data FILE";
    return nullptr;
  }
  auto opened = std::make_shared<EstimateStore>();
  opened->store = estimate::Store::open(path, error);
  if (!opened->store) return nullptr;
  if (std::int64_t computed = opened->store->figures_computed_at_opening(); computed > 0)
    std::fprintf(stderr,
                 "ROOFWEB: the figures of %lld estimate%s were computed anew for this version of "
                 "the calculation\n",
                 static_cast<long long>(computed), computed == 1 ? "" : "s");
  return opened;
}

bool estimate_route(EstimateStore* store, std::string_view method, std::string_view target,
                    Route& route) {
  constexpr std::string_view kList = "/api/estimates";
  std::string_view path = split_target(target).path;
  if (path == kList) {
    route = list_route(store, method, target);
    return true;
  }
  if (!path.starts_with(std::string(kList) + "/")) return false;
  std::string_view rest = path.substr(kList.size() + 1);
  std::string_view digits = rest.substr(0, rest.find('/'));
  std::optional<std::int64_t> id = id_of(digits);
  if (!id) return false;
  std::string_view after = rest.substr(digits.size());
  if (after.empty()) {
    route = estimate_path_route(store, method, path, *id);
    return true;
  }
  if (after != "/export.csv" && after != "/export.xlsx") return false;
  if (method != "GET") {
    route = wrong_method(method, path, "GET");
    return true;
  }
  route = store_route(
      store, [id = *id, xlsx = after == "/export.xlsx"](estimate::Store& s, std::string_view) {
        return exported(s, id, xlsx);
      });
  return true;
}

}  // namespace roof::web
