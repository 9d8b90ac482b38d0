// ROOFWEB's estimates as a whole program, on a database file of the test's own: made, edited,
// reopened after a restart and deleted over HTTP; two clients on one estimate; saves that were
// answered before the server was killed; the files that it refuses to start on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "estimate/store.h"
#include "tests/estimate_texts.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/roofweb_client.h"
#include "tests/roofweb_process.h"
#include "tests/run_sql.h"
#include "tests/workbook_cells.h"

namespace roof_test {
namespace {

using nlohmann::json;

// ROOFWEB on a free port of 127.0.0.1, its estimates in `data`.
struct Server {
  // Must stay declared before `port`: members are initialised in the order of their declaration,
  // and `port` is read from `web`. With the two swapped, the port would be read from a RoofWeb
  // that does not exist yet.
  RoofWeb web;
  int port;

  // Takes either the path of the data file alone or a whole RoofWebStart, as keeping_errors()
  // builds. The tests take a port above 0 as the sign that the server came up, and most check it,
  // or the first answer, before going on.
  explicit Server(const std::string& data) : web(data), port(web.port) {}
  explicit Server(const RoofWebStart& start) : web(start), port(web.port) {}

  // SIGKILL cannot be caught, so ROOFWEB gets no chance to write anything on its way out: what a
  // restart finds was in the file already. The check on running() lets this be called on a server
  // that has already stopped.
  void kill_now() {
    if (web.running()) web.stop_with(SIGKILL);
  }

  // A new client for each call, holding nothing but the port. The threads of the kill test can
  // therefore share one const Server without sharing a connection object.
  RoofWebClient client() const { return {.port = port}; }
};

// The estimates' requests.
Reply get(const Server& s, const std::string& path) {
  // The path goes out as the caller wrote it, so a search has to be percent-encoded already: 山田 is
  // written %E5%B1%B1%E7%94%B0, the three UTF-8 bytes of each character.
  return s.client().get(path);
}
Reply post(const Server& s, const json& body) {
  return s.client().post("/api/estimates", body.dump());
}
Reply put(const Server& s, std::int64_t id, const json& body) {
  // The revision that the edit started from travels in the body, not in the path or a header
  // field. Sending back the body of an earlier answer is therefore enough to name it.
  return s.client().put("/api/estimates/" + std::to_string(id), body.dump());
}
// `fields` are extra header fields, by which a test plays a request from another page (Origin,
// Sec-Fetch-Site). They are empty for a plain client.
Reply remove(const Server& s, std::int64_t id, const Fields& fields = {}) {
  return s.client().remove("/api/estimates/" + std::to_string(id), fields);
}

// The roof that most tests price: 7.613 m2 x 2 x 3500 = 53291 yen, and with 10 % tax 53291 + 5329
// = 58620. Those figures are written out in many expectations below, so a change here has to be
// carried through to each of them. It has no "kind" and is still taken as a roof.
const json kNorth = {{"shape", "CONEFULL"},
                     {"values", {"3000", "1200", "90"}},
                     {"label", "北棟"},
                     {"count", 2},
                     {"unit_price", 3500}};

// No cache keeps an answer of the office's data: an estimate gone, or on a shared PC.
TEST(RoofWebEstimates, NoAnswerIsKeptByACache) {
  Server server(temp_dir() + "/no-cache.sqlite");
  ASSERT_GT(server.port, 0);
  Reply made = post(server, {{"name", "キャッシュしない見積"}});
  ASSERT_EQ(made.status, 201) << made.text;
  const std::string estimate = "/api/estimates/" + std::to_string(made.body["id"].get<long long>());
  struct Case {
    std::string method, path, body;
    int status;
  };
  // The order matters, as each request acts on what the one before left. The first PUT names
  // revision 1 and raises it to 2, so the second PUT, naming 1 again, is out of date and gets 409;
  // after the DELETE the same GET turns from 200 to 404. Refusals are in the table because they
  // too must not be cached.
  const std::vector<Case> cases = {
      {"GET", "/api/estimates", "", 200},
      {"GET", "/api/estimates?q=%E3%82%AD%E3%83%A3%E3%83%83", "", 200},
      {"GET", estimate, "", 200},
      {"PUT", estimate, R"({"name":"キャッシュしない見積","revision":1})", 200},
      {"GET", estimate + "/export.csv", "", 200},
      {"GET", estimate + "/export.xlsx", "", 200},
      {"PUT", estimate, R"({"name":"古い版","revision":1})", 409},
      {"DELETE", estimate, "", 200},
      {"GET", estimate, "", 404},
  };
  for (const Case& c : cases) {
    Reply r = server.client().request(c.method, c.path, c.body);
    ASSERT_TRUE(r.complete()) << c.method << " " << c.path;
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << ": " << r.text;
    // no-store forbids a cache to keep the answer at all, where no-cache would only make it ask
    // again before using its copy.
    EXPECT_EQ(r.header("Cache-Control"), "no-store") << c.method << " " << c.path;
  }
}

TEST(RoofWebEstimates, AreMadeEditedKeptAcrossARestartAndDeleted) {
  std::string data = temp_dir() + "/kept.sqlite";
  // Declared outside the block, since the second server needs it after the first has gone.
  std::int64_t id = 0;
  {
    // The block ends this Server before another starts on the same file. What is read afterwards
    // can only have come from the database, not from the memory of the process that took the
    // edits.
    Server server(data);
    ASSERT_GT(server.port, 0);
    Reply made = post(server, {{"name", "山田邸 屋根"}, {"client", "山田工務店"}});
    ASSERT_EQ(made.status, 201) << made.text;
    id = made.body["id"];
    // What a new estimate gets without being asked: revision 1, 10 % tax, a date of ten characters
    // (year, month and day with their hyphens) and an empty array of rows instead of none.
    EXPECT_EQ(made.body["revision"], 1);
    EXPECT_EQ(made.body["tax_rate"], 10);
    EXPECT_EQ(made.body["date"].get<std::string>().size(), 10u);
    EXPECT_EQ(made.body["rows"], json::array());

    // The edit starts from the whole answer, so it carries revision 1 along with it. Without that
    // the PUT would be refused with 400.
    json edited = made.body;
    edited["site"] = "横浜市";
    json north = kNorth;
    north["shape"] = "conefull";  // as ROOFCALC takes it, in any case
    edited["rows"] = {north};
    edited["total"] = 1;  // computed: ignored
    Reply saved = put(server, id, edited);
    ASSERT_EQ(saved.status, 200) << saved.text;
    EXPECT_EQ(saved.body["revision"], 2);
    EXPECT_EQ(saved.body["rows"][0]["shape"], "CONEFULL");
    EXPECT_EQ(saved.body["rows"][0]["area"], "7.613");
    EXPECT_EQ(saved.body["rows"][0]["amount"], 53291);  // 7.613 x 2 x 3500
    // The tax is rounded down to the yen: 10 % of 53291 is 5329.1, which counts as 5329.
    EXPECT_EQ(saved.body["total"], 53291 + 5329);
  }
  Server server(data);
  Reply reopened = get(server, "/api/estimates/" + std::to_string(id));
  ASSERT_EQ(reopened.status, 200);
  EXPECT_EQ(reopened.body["name"], "山田邸 屋根");
  EXPECT_EQ(reopened.body["site"], "横浜市");
  EXPECT_EQ(reopened.body["revision"], 2);
  EXPECT_EQ(reopened.body["rows"][0]["label"], "北棟");
  // Both the name and the client of this estimate hold the searched text, and it must still be
  // listed once.
  Reply listed = get(server, "/api/estimates?q=%E5%B1%B1%E7%94%B0");  // 山田
  ASSERT_EQ(listed.status, 200);
  ASSERT_EQ(listed.body["estimates"].size(), 1u);
  EXPECT_EQ(listed.body["estimates"][0]["total"], 58620);
  EXPECT_EQ(get(server, "/api/estimates?q=nobody").body["estimates"].size(), 0u);

  // A removal answers with the id it removed. Repeating it is 404 and not a second success, so a
  // client can tell that the estimate had gone already.
  EXPECT_EQ(remove(server, id).body, json({{"deleted", id}}));
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).status, 404);
  EXPECT_EQ(remove(server, id).status, 404);
}

TEST(RoofWebEstimates, AMadeOrSavedEstimateIsAnsweredAsItIsThenRead) {
  Server server(temp_dir() + "/answered.sqlite");
  // "x" is no number, so this row cannot be computed. That does not make the request a bad one:
  // the estimate is stored with 201 and the row carries the reason in its "error".
  const json failing = {{"shape", "CONEFULL"}, {"values", {"3000", "x", "90"}}};
  Reply made = post(server, {{"name", "x"}, {"tax_rate", 8}, {"rows", {kNorth, failing}}});
  ASSERT_EQ(made.status, 201) << made.text;
  EXPECT_EQ(made.body["rows"][0]["amount"], 53291);
  EXPECT_FALSE(made.body["rows"][1]["error"].is_null());
  std::string path = "/api/estimates/" + std::to_string(made.body["id"].get<std::int64_t>());
  // Whole bodies are compared, computed figures and row errors included, so a field that only the
  // POST or only the GET gives would fail here.
  EXPECT_EQ(get(server, path).body, made.body);

  json edited = made.body;
  // The rows change places, so the amount and the error have to be worked out anew for each row
  // instead of staying at their old index. With the tax at 0 the total is the amount of the one
  // row that can be computed, 53291.
  edited["rows"] = {failing, kNorth};
  edited["tax_rate"] = 0;
  Reply saved = put(server, made.body["id"], edited);
  ASSERT_EQ(saved.status, 200) << saved.text;
  EXPECT_EQ(saved.body["rows"][1]["amount"], 53291);
  EXPECT_EQ(saved.body["total"], 53291);
  EXPECT_EQ(get(server, path).body, saved.body);
}

TEST(RoofWebEstimates, TheSecondOfTwoEditsFromOneRevisionGetsTheStoredOne) {
  Server server(temp_dir() + "/two.sqlite");
  Reply made = post(server, {{"name", "倉庫"}, {"rows", {kNorth}}});
  std::int64_t id = made.body["id"];
  // Two copies of the same answer, both at revision 1, as two browsers would hold them.
  json mine = made.body, theirs = made.body;
  theirs["notes"] = "足場別途";
  ASSERT_EQ(put(server, id, theirs).status, 200);
  // This edit touches another field than the one already saved, and it is refused all the same:
  // the revisions decide, and nothing is merged. The count read back below is still 2, not 5.
  mine["rows"][0]["count"] = 5;
  Reply refused = put(server, id, mine);
  EXPECT_EQ(refused.status, 409);
  EXPECT_NE(refused.body.value("error", ""), "");
  // The refusal carries the stored estimate under "estimate", so the losing client can show the
  // other edit and start again from revision 2 without a further request.
  EXPECT_EQ(refused.body["estimate"]["revision"], 2);
  EXPECT_EQ(refused.body["estimate"]["notes"], "足場別途");
  EXPECT_EQ(refused.body["estimate"]["rows"][0]["count"], 2);
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).body, refused.body["estimate"]);
}

TEST(RoofWebEstimates, RefusesWhatItCannotKeepAndChangesNothing) {
  Server server(temp_dir() + "/refusals.sqlite");
  Reply made = post(server, {{"name", "x"}});
  std::int64_t id = made.body["id"];
  struct Case {
    const char* name;
    // The keys to lay over a good estimate. In nlohmann's brace lists a list made up of pairs that
    // begin with a string becomes an object and other lists become arrays, so the extra pair of
    // braces around a row is what makes "rows" an array of one. Dropping it would test something
    // else.
    json change;
  } cases[] = {
      {"count 0", {{"rows", {{{"shape", "CONEFULL"}, {"count", 0}}}}}},
      {"a price as text", {{"rows", {{{"shape", "CONEFULL"}, {"unit_price", "3500"}}}}}},
      {"a negative price", {{"rows", {{{"shape", "CONEFULL"}, {"unit_price", -1}}}}}},
      {"an unknown shape", {{"rows", {{{"shape", "TENT"}}}}}},
      {"a value as a number", {{"rows", {{{"shape", "CONEFULL"}, {"values", {3000}}}}}}},
      {"a tax of 101 %", {{"tax_rate", 101}}},
      {"a tax of 10.5 %", {{"tax_rate", 10.5}}},
      {"a name as a number", {{"name", 7}}},
      {"no such date", {{"date", "2026-02-29"}}},
      {"an amount beyond a browser's numbers",
       {{"rows",
         {{{"shape", "RINGVLT"},
           {"values", {"9000", "6000", "3000", "1500", ".05", "360"}},
           {"count", 1000000},
           {"unit_price", 100000000}}}}}},
  };
  // `made.body` is complete and at the current revision, so in the PUT the change is the one thing
  // wrong. Because each PUT is refused the revision stays at 1; if one were accepted, the cases
  // after it would get 409 instead of 400. 2026 is no leap year, hence the date among the cases.
  for (const Case& c : cases) {
    json body = made.body;
    body.update(c.change);
    Reply refused = put(server, id, body);
    EXPECT_EQ(refused.status, 400) << c.name << ": " << refused.text;
    EXPECT_NE(refused.body.value("error", ""), "") << c.name;
    EXPECT_EQ(post(server, c.change).status, 400) << c.name;
  }
  // A missing revision is a malformed request, 400, and not a conflict, 409: there is nothing to
  // compare with the stored one.
  json no_revision = made.body;
  no_revision.erase("revision");
  EXPECT_EQ(put(server, id, no_revision).status, 400);
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).body, made.body);
  // The list still has one estimate, so no refused POST left a row behind.
  EXPECT_EQ(get(server, "/api/estimates").body["estimates"].size(), 1u);

  // A path that names no estimate is no path of the API, whatever the method.
  for (const char* path :
       {"/api/estimates/0", "/api/estimates/01", "/api/estimates/x", "/api/estimates/-1",
        "/api/estimates/-0", "/api/estimates/+1", "/api/estimates/-1/export.csv",
        "/api/estimates/1/", "/api/estimates/1/rows", "/api/estimates/99999999999999999999"})
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
      // An id has one spelling. "01" and "+1" would otherwise be second names for estimate 1, and
      // the twenty nines pass the largest 64-bit integer, about 9.2 x 10^18. A GET goes out
      // without a body, the other methods with an empty object.
      Reply r = server.client().request(method, path, std::string(method) == "GET" ? "" : "{}");
      EXPECT_EQ(r.status, 404) << method << " " << path << ": " << r.text;
    }
  // Well formed, but no such estimate was made: the same 404, reached with a path that the API
  // does know.
  EXPECT_EQ(get(server, "/api/estimates/999").status, 404);
  EXPECT_EQ(put(server, 999, made.body).status, 404);
  // The list's path exists and DELETE is not one of its methods, which makes it 405 and not 404.
  // HTTP wants such an answer to name the allowed methods in Allow.
  Reply wrong = server.client().remove("/api/estimates");
  ASSERT_TRUE(wrong.complete());
  EXPECT_EQ(wrong.status, 405);
  EXPECT_EQ(wrong.header("Allow"), "GET, POST");
  // Requests that change data come from the page itself.
  EXPECT_EQ(remove(server, id, {{"Origin", "http://evil.example"}}).status, 403);
  // "same-site" is not enough. A site leaves out the port, so a page served from another port of
  // the same host counts as same-site although its origin is a different one.
  EXPECT_EQ(remove(server, id, {{"Sec-Fetch-Site", "same-site"}}).status, 403);
  // text/plain is among the types that a page of another origin can send without the browser
  // asking the server first. Refusing it with 415 leaves JSON, for which the browser does ask.
  Reply form = server.client().post("/api/estimates", "name=x", {{"Content-Type", "text/plain"}});
  ASSERT_TRUE(form.complete());
  EXPECT_EQ(form.status, 415);
  // Shows that the refused removals removed nothing, so that the one that follows has something to
  // remove.
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).status, 200);
  // An origin is scheme, host and port together, so the port of this very run belongs in it. This
  // removal differs from the refused ones in its header values alone and goes through.
  std::string own = "http://127.0.0.1:" + std::to_string(server.port);
  EXPECT_EQ(remove(server, id, {{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}).status, 200);
}

// A text of `n` times `character`.
std::string times(std::size_t n, const std::string& character) {
  // `character` is a string because one character may take several bytes in UTF-8: 山 takes three,
  // so 201 of them are 603 bytes. That is how the tests tell a bound in characters from a bound in
  // bytes.
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += character;
  return text;
}

TEST(RoofWebEstimates, RefusesATextPastItsBoundOrHoldingANulNamingTheFieldAndTheBound) {
  Server server(temp_dir() + "/bounds.sqlite");
  Reply made = post(server, {{"name", "x"}});
  std::int64_t id = made.body["id"];
  // Lays `fields` over a good CONEFULL row and wraps it as an estimate's "rows", so each case
  // writes out only the field that it spoils.
  auto row = [](const json& fields) {
    json r = {{"shape", "CONEFULL"}, {"values", {"3000", "1200", "90"}}};
    r.update(fields);
    return json{{"rows", {r}}};
  };
  struct Case {
    // The texts with a NUL are given their length, or have the character appended by itself. A
    // std::string built from the literal alone would end at the NUL, and the case would then send
    // an ordinary text.
    json change;
    std::string error;  // the whole reason, or its start
  } cases[] = {
      {{{"name", times(201, "山")}}, "name must be at most 200 characters"},
      {{{"client", times(201, "a")}}, "client must be at most 200 characters"},
      {{{"site", times(201, "浜")}}, "site must be at most 200 characters"},
      {{{"notes", times(4001, "足")}}, "notes must be at most 4000 characters"},
      {row({{"label", times(101, "棟")}}), "rows[0]: label must be at most 100 characters"},
      {row({{"values", {"3000", times(101, "1"), "90"}}}),
       "rows[0]: each value must be at most 100 characters"},
      {{{"name", std::string("山田") + '\0' + "邸"}}, "name must not hold a NUL character"},
      {{{"notes", std::string("\0", 1)}}, "notes must not hold a NUL character"},
      {row({{"label", std::string("北") + '\0'}}), "rows[0]: label must not hold a NUL character"},
      {row({{"values", {std::string("3000\0", 5), "1200", "90"}}}),
       "rows[0]: each value must not hold a NUL character"},
      // 1,000 roofs of 7.613 m2 at 100,000,000 yen: 761,300,000,000 yen, and at 40 % tax a
      // total past 999,999,999,999 yen.
      {{{"tax_rate", 40}, {"rows", row({{"count", 1000}, {"unit_price", 100000000}})["rows"]}},
       "the amounts pass 999,999,999,999 yen"},
  };
  for (const Case& c : cases) {
    json body = made.body;
    body.update(c.change);
    // Both requests are answered before the loop's body runs for the first. A new estimate and an
    // edited one must be refused for the same reason, beginning with the same words.
    for (const Reply& refused : {put(server, id, body), post(server, c.change)}) {
      EXPECT_EQ(refused.status, 400) << c.error << ": " << refused.text.substr(0, 200);
      EXPECT_TRUE(refused.body.value("error", "").starts_with(c.error)) << refused.text;
    }
  }
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).body, made.body);
  EXPECT_EQ(get(server, "/api/estimates").body["estimates"].size(), 1u);

  // Up to the bounds, in characters however many bytes each takes, all is kept.
  json full = made.body;
  // Each text is exactly at its bound, one character short of the refused cases above, and the tax
  // is 30 % where 40 % was refused. The name of 200 characters is 600 bytes and must still pass.
  full.update({{"name", times(200, "山")},
               {"client", times(200, "a")},
               {"site", times(200, "浜")},
               {"notes", times(4000, "足")},
               {"tax_rate", 30}});
  full.update(row({{"label", times(100, "棟")}, {"count", 1000}, {"unit_price", 100000000}}));
  // One value of a hundred full-width digits, 300 bytes, tries the bound on values. The row has no
  // price, so whatever comes of its calculation it adds nothing to the total expected below.
  full["rows"].push_back({{"shape", "CONEFULL"}, {"values", {times(100, "９")}}});
  Reply saved = put(server, id, full);
  ASSERT_EQ(saved.status, 200) << saved.text.substr(0, 300);
  // 30 % of 761,300,000,000 is 228,390,000,000, which leaves the total just under the limit of
  // 999,999,999,999. At 40 % it would be 1,065,820,000,000.
  EXPECT_EQ(saved.body["total"], 989'690'000'000);  // 761,300,000,000 + 30 %
  EXPECT_EQ(saved.body["notes"], full["notes"]);
  EXPECT_EQ(get(server, "/api/estimates").body["estimates"][0]["name"], full["name"]);
}

// The ids of a list's answer.
std::vector<std::int64_t> listed_ids(const Reply& listed) {
  // The ids keep the order of the answer, so comparing them checks the sorting as well as which
  // estimates were found.
  std::vector<std::int64_t> ids;
  for (const json& e : listed.body["estimates"]) ids.push_back(e["id"]);
  return ids;
}

TEST(RoofWebEstimates, TheListComesInPagesOfFiftyAndSearchesInTheDatabase) {
  Server server(temp_dir() + "/pages.sqlite");
  std::vector<std::int64_t> made;
  // Sixty make one full page of fifty and a second of ten. Each i that 3 divides gets the name
  // with 屋根 in it, twenty in all, and number 7 alone has a client, whose text holds both of LIKE's
  // wildcards.
  for (int i = 0; i < 60; ++i) {
    Reply r = post(server, {{"name", i % 3 == 0 ? "山田邸屋根修理" : "倉庫 " + std::to_string(i)},
                            {"client", i == 7 ? "100%_Sato" : ""},
                            {"rows", {kNorth}}});
    ASSERT_EQ(r.status, 201) << r.text;
    made.push_back(r.body["id"]);
  }
  // From here on made[k] is the estimate that the loop made at i = 59 - k: made[0] is the last
  // one, 倉庫 59, and made[59 - 7] is the one with the client.
  std::reverse(made.begin(), made.end());  // newest first
  Reply first = get(server, "/api/estimates");
  ASSERT_EQ(first.status, 200) << first.text;
  EXPECT_EQ(listed_ids(first), std::vector<std::int64_t>(made.begin(), made.begin() + 50));
  // The whole entry is compared, so a list that sent the rows or any other field as well would
  // fail. The date and the time of the update depend on the clock and are taken from the answer
  // itself; the quote's number is the year of that date and the count of quotes, 60, in four
  // digits.
  EXPECT_EQ(first.body["estimates"][0],
            json({{"id", made[0]},
                  {"name", "倉庫 59"},
                  {"client", ""},
                  {"site", ""},
                  {"date", first.body["estimates"][0]["date"]},
                  {"updated", first.body["estimates"][0]["updated"]},
                  {"revision", 1},
                  {"total", 58620},
                  {"quote_number",
                   first.body["estimates"][0]["date"].get<std::string>().substr(0, 4) + "-0060"}}));
  ASSERT_TRUE(first.body["next"].is_string()) << first.text.substr(0, 200);
  // `next` is handed back as it came, as the `after` of the next request, and it is null on the
  // last page. The two pages together must give the sixty ids with none missing and none twice.
  Reply second = get(server, "/api/estimates?after=" + first.body["next"].get<std::string>());
  ASSERT_EQ(second.status, 200) << second.text;
  EXPECT_EQ(listed_ids(second), std::vector<std::int64_t>(made.begin() + 50, made.end()));
  EXPECT_TRUE(second.body["next"].is_null());

  std::vector<std::int64_t> yamada;
  // Turns the index back into the loop's i, 59 - k, to pick the names that hold 屋根. The index does
  // not pass 59, so the unsigned subtraction cannot wrap.
  for (std::size_t i = 0; i < made.size(); ++i)
    if ((59 - i) % 3 == 0) yamada.push_back(made[i]);
  // What is typed must be searched for as plain text. As a LIKE pattern "%" would match all sixty
  // and "_" any estimate with a character in it; here each finds only the client 100%_Sato. Quotes
  // with OR between them are no operator either, a "+" in the query is a space, and a NUL finds
  // nothing instead of cutting the text short.
  struct Case {
    const char* query;
    std::vector<std::int64_t> found;
  } cases[] = {
      {"%E7%94%B0", yamada},                    // 田
      {"%E5%B1%8B%E6%A0%B9", yamada},           // 屋根, inside a word
      {"%E6%A0%B9%E4%BF%AE%E7%90%86", yamada},  // 根修理, inside a word
      {"sato", {made[59 - 7]}},                 // in either case
      {"%25", {made[59 - 7]}},                  // %
      {"0%25_s", {made[59 - 7]}},               // 0%_s
      {"_", {made[59 - 7]}},
      {"%22%20OR%20%22", {}},  // " OR "
      {"%E5%80%89%E5%BA%AB+59", {made[0]}},
      {"%E5%80%89%00%E5%BA%AB", {}},  // 倉 NUL 庫
      {"%00", {}},                    // 倉庫 59
  };
  for (const Case& c : cases) {
    Reply found = get(server, std::string("/api/estimates?q=") + c.query);
    ASSERT_EQ(found.status, 200) << c.query << ": " << found.text;
    EXPECT_EQ(listed_ids(found), c.found) << c.query;
    EXPECT_TRUE(found.body["next"].is_null()) << c.query;
  }

  // A cursor that cannot be one is an error that names `after`. Treating it as the start of the
  // list instead would hand a paging client the first page again; even the empty cursor is
  // refused.
  for (const char* cursor : {"x", "0", "-1", "", "12a", "99999999999999999999"}) {
    Reply refused = get(server, std::string("/api/estimates?after=") + cursor);
    EXPECT_EQ(refused.status, 400) << cursor << ": " << refused.text;
    EXPECT_NE(refused.body.value("error", "").find("after"), std::string::npos) << cursor;
  }
  // ZZ are not hexadecimal digits, so the query cannot be decoded. It is refused, not searched for
  // as it stands.
  EXPECT_EQ(get(server, "/api/estimates?q=%ZZ").status, 400);
}

// ROOFWEB on `data`, its standard error kept.
RoofWebStart keeping_errors(const std::string& data) {
  // `errors_kept` goes with errors_of(), which reads the kept text once the server has been
  // stopped.
  return {.arguments = "--no-browser --data '" + data + "'", .env = {}, .errors_kept = true};
}

// What a server said on its standard error before it was stopped, its lines ending in LF (Windows
// ends them in CR LF).
std::string errors_of(Server& server) {
  // The server is stopped first, so that nothing more can be added to the text while it is read.
  // That makes errors_of() the last step with a Server: requests to it have to come before.
  server.kill_now();
  std::string text = server.web.error_text();
  std::erase(text, '\r');
  return text;
}

TEST(RoofWebEstimates, AStoreOfTheFirstSchemaIsMigratedWithItsFiguresComputedOnceAtStart) {
  std::string data = temp_dir() + "/first-schema.sqlite";
  std::string error;
  // The file is made at schema version 1 by the store's own code, then filled by SQL, because the
  // store as it now is would write the present schema. The inserted rows give no total, so any
  // total seen later was computed at start.
  ASSERT_TRUE(roof::estimate::create_at_version(data, 1, error)) << error;
  run_sql(
      data,
      "INSERT INTO estimates (id, revision, name, client, site, date, notes, tax_rate, updated, "
      "rows) VALUES (7, 3, '山田邸屋根', '山田工務店', '横浜', '2026-11-02', '', 10, "
      "'2026-11-02T09:00:00Z', '[{\"shape\":\"CONEFULL\",\"values\":[\"3000\",\"1200\","
      "\"90\"],\"label\":\"北棟\",\"count\":2,\"unit_price\":3500}]'),"
      "(8, 1, '倉庫', '', '', '', '', 8, '2026-11-03T09:00:00Z', '[]');");
  // The end of the line is the same for both messages. The number before it differs, and with it
  // "estimates" or "estimate".
  const std::string computed = " were computed anew for this version of the calculation\n";
  {
    Server server(keeping_errors(data));
    ASSERT_GT(server.port, 0);
    Reply listed = get(server, "/api/estimates");
    ASSERT_EQ(listed.status, 200) << listed.text;
    EXPECT_EQ(listed_ids(listed), (std::vector<std::int64_t>{8, 7}));
    EXPECT_EQ(listed.body["estimates"][1]["total"], 53291 + 5329);  // 7.613 x 2 x 3500 + 10 %
    // A search of two characters and one of three, each from inside the name. Both must find an
    // estimate that was written before the migration, not only those saved after it.
    EXPECT_EQ(listed_ids(get(server, "/api/estimates?q=%E5%B1%8B%E6%A0%B9")),  // 屋根
              std::vector<std::int64_t>{7});
    EXPECT_EQ(listed_ids(get(server, "/api/estimates?q=%E9%82%B8%E5%B1%8B%E6%A0%B9")),  // 邸屋根
              std::vector<std::int64_t>{7});
    Reply opened = get(server, "/api/estimates/7");
    EXPECT_EQ(opened.body["rows"][0]["amount"], 53291);
    EXPECT_EQ(opened.body["total"], 58620);
    // The entire error output is compared, so a second line of any kind would fail. The count is 2
    // because the estimate without rows is computed too.
    EXPECT_EQ(errors_of(server), "ROOFWEB: the figures of 2 estimates" + computed);
  }
  // Figures that another version of the calculation made are computed anew, once.
  run_sql(data, "UPDATE estimates SET figures_version = -1, total = 1 WHERE id = 7");
  {
    Server server(keeping_errors(data));
    ASSERT_GT(server.port, 0);
    EXPECT_EQ(get(server, "/api/estimates").body["estimates"][1]["total"], 58620);
    EXPECT_EQ(errors_of(server), "ROOFWEB: the figures of 1 estimate" + computed);
  }
  // The third start finds the figures up to date and must be silent: the work is recorded in the
  // file and not repeated at each start.
  Server server(keeping_errors(data));
  ASSERT_GT(server.port, 0);
  EXPECT_EQ(errors_of(server), "");
}

// `inner` inside `levels` arrays.
std::string in_arrays(int levels, const std::string& inner) {
  // `levels` counts only these arrays. The caller adds the levels of what stands around them.
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(RoofWebEstimates, ABodyThatIsNoJsonOrNestsTooDeepIsRefusedAsEveryOtherBodyIs) {
  Server server(temp_dir() + "/bodies.sqlite");
  Reply made = post(server, {{"name", "x"}});
  std::string path = "/api/estimates/" + std::to_string(made.body["id"].get<std::int64_t>());
  constexpr const char* kTooDeep = "the body is not a request: it nests deeper than 8 levels";
  struct Case {
    const char* name;
    // The levels count from the body's own object. Notes inside 8 arrays are 1 + 8 = 9 levels; for
    // a row's values the body, the rows and the row come first, so 3 + 6 = 9. With 7 arrays around
    // the notes it is 8, and the refusal then comes from the estimate's rules. 1e999 is past the
    // largest double, about 1.8 x 10^308.
    std::string body, error;  // `error` begins the reason
  } cases[] = {
      {"notes nine levels deep", R"({"revision":1,"notes":)" + in_arrays(8, R"("a")") + "}",
       kTooDeep},
      {"a row's values nine levels deep",
       R"({"revision":1,"rows":[{"shape":"CONEFULL","values":)" + in_arrays(6, R"("3000")") + "}]}",
       kTooDeep},
      // Eight levels are read, and refused by the estimate's own rules.
      {"notes eight levels deep", R"({"revision":1,"notes":)" + in_arrays(7, R"("a")") + "}",
       "notes must be a string"},
      {"a body cut short", R"({"revision":1,"name":)", "the body is not JSON: "},
      {"a number beyond a double", R"({"revision":1,"tax_rate":1e999})", "the body is not JSON: "},
      {"an array", "[]", "the body must be a JSON object: an estimate"},
  };
  for (const Case& c : cases) {
    for (const char* method : {"POST", "PUT"}) {
      // The bodies go out as raw text, since some of them could not be built as a json value at
      // all. POST goes to the list and PUT to the estimate, and both must give the same reason.
      Reply refused = server.client().request(
          method, std::string(method) == "POST" ? "/api/estimates" : path, c.body);
      EXPECT_EQ(refused.status, 400) << method << " " << c.name << ": " << refused.text;
      EXPECT_TRUE(refused.body.value("error", "").starts_with(c.error))
          << method << " " << c.name << ": " << refused.text;
    }
  }
  EXPECT_EQ(get(server, path).body, made.body);
  EXPECT_EQ(get(server, "/api/estimates").body["estimates"].size(), 1u);
}

// The last save that a client was answered for one estimate of its own.
struct Answered {
  // An id of 0 means that not even the estimate was made; the test stops there instead of looking
  // for it.
  std::int64_t id = 0, revision = 0;
  std::string notes;
};

TEST(RoofWebEstimates, EverySaveAnsweredBeforeAKillIsThereAfterTheRestart) {
  std::string data = temp_dir() + "/killed.sqlite";
  constexpr int kClients = 4;
  // Sized before the threads start and not resized while they run. Each thread writes only its own
  // element, and they are read after the joins, so no lock is needed.
  std::vector<Answered> answered(kClients);
  {
    Server server(data);
    ASSERT_GT(server.port, 0);
    // Counts the answered saves of the four clients together; the main thread polls it to know
    // when to kill the server.
    std::atomic<int> saves{0};
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k)
      clients.emplace_back([&, k] {
        Reply made = post(server, {{"name", "client " + std::to_string(k)}, {"rows", {kNorth}}});
        // The thread just leaves, with its id still 0. The check on the ids after the restart is
        // what fails the test then.
        if (made.status != 201) return;
        json estimate = made.body;
        answered[k] = {estimate["id"], 1, ""};
        // Without an end of its own: only a save that is not answered with 200 stops it. The kill
        // therefore falls among requests still being sent.
        for (int n = 1;; ++n) {
          estimate["notes"] = "save " + std::to_string(n);
          estimate["rows"][0]["count"] = n;
          Reply saved = put(server, answered[k].id, estimate);
          if (saved.status != 200) return;  // the server is gone
          // Noted only once the 200 is in hand. Noting it before the request would claim saves
          // that the server never confirmed.
          answered[k] = {estimate["id"], saved.body["revision"], estimate["notes"]};
          // The next edit has to start from the answer, which holds the raised revision. Going on
          // from the old body would get 409 at the second save and end the loop.
          estimate = saved.body;
          ++saves;
        }
      });
    // Saves refused from the start must fail the test, not hold it up.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (saves < 60 && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The kill has to come before the joins. The clients stop only when the server no longer
    // answers, so joining first would wait for threads that have no reason to end.
    server.kill_now();  // the clients still sending
    for (std::thread& client : clients) client.join();
  }
  Server server(data);
  ASSERT_GT(server.port, 0) << "ROOFWEB did not start again on the killed server's file";
  for (const Answered& a : answered) {
    ASSERT_GT(a.id, 0);
    Reply stored = get(server, "/api/estimates/" + std::to_string(a.id));
    ASSERT_EQ(stored.status, 200);
    // A save on its way when the server was killed may have been stored, unanswered.
    std::int64_t revision = stored.body["revision"];
    // A client sends its next save only after the last was answered, so at most one can be open at
    // the kill. With revision 16 answered, 16 or 17 may be stored; 15 would be a lost save.
    EXPECT_TRUE(revision == a.revision || revision == a.revision + 1) << revision;
    // One revision further on, the stored notes are those of the unanswered save, which the client
    // did not record, so there is nothing to compare them with.
    if (revision == a.revision) {
      EXPECT_EQ(stored.body["notes"], a.notes);
    }
  }
  // Opened read-only, so that looking at the file changes nothing in it. On a sound database
  // integrity_check gives a single row, "ok"; otherwise its first row describes a problem.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

TEST(RoofWebEstimates, DoesNotStartOnAFileItRefusesAndLeavesItAsItWas) {
  std::string model = temp_dir() + "/model.sqlite";
  {
    std::string error;
    auto store = roof::estimate::Store::open(model, error);
    ASSERT_NE(store, nullptr) << error;
    // Forty estimates give the file some length, so that half of it is still a database by its
    // header but short of pages. The store is closed at the end of the block, before the bytes are
    // read.
    for (int i = 0; i < 40; ++i)
      store->create({0, 0, "山田邸", "山田工務店", "", "", "", 10, "", {}});
  }
  std::string stored = file_bytes(model);
  std::string newer = temp_dir() + "/newer.sqlite";
  // The stream is a temporary, closed and flushed at the end of this statement. SQLite opens the
  // file on the lines that follow and must find it complete.
  std::ofstream(newer, std::ios::binary) << stored;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(newer.c_str(), &db), SQLITE_OK);
  // One past the version that this build knows, which is what a later ROOFWEB would leave. Written
  // from the constant, it stays one ahead when the schema moves on.
  std::string newer_version =
      "PRAGMA user_version = " + std::to_string(roof::estimate::kSchemaVersion + 1);
  sqlite3_exec(db, newer_version.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  struct Case {
    // `bytes` is what the file must hold after the refusal as before it. For the newer file they
    // are read after the version was set, so that change is part of them.
    std::string file, bytes, message;
  } cases[] = {
      {newer, file_bytes(newer), "was written by a newer ROOFWEB"},
      {temp_dir() + "/notes.sqlite", "見積メモ\n", "is not a database"},
      {temp_dir() + "/cut.sqlite", stored.substr(0, stored.size() / 2), "is a truncated database"},
  };
  for (const Case& c : cases) {
    if (c.file != newer) std::ofstream(c.file, std::ios::binary) << c.bytes;
    roof_test::Run shell;
    shell.program = "/bin/sh";
    shell.of_the_suite = false;
    // With exec the server takes the shell's place, so the exit status is ROOFWEB's own. The path
    // stands in single quotes and so must not contain one.
    shell.input =
        "exec " + shell_words("./ROOFWEB") + " --port 0 --no-browser --data '" + c.file + "'\n";
    // A server that wrongly started on the file would go on serving; the limit ends the run and
    // lets the test fail.
    shell.timeout_seconds = 10;
    Outcome refused = run(shell);
    EXPECT_EQ(refused.exit_status, 1) << c.file << ": " << refused.out;
    std::string said = "ROOFWEB: " + c.file + " " + c.message;
    EXPECT_EQ(refused.err.substr(0, said.size()), said);
    // One line end means one line: the reason alone, without a trace or a second message after it.
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_EQ(refused.out, "") << c.file;
    EXPECT_EQ(file_bytes(c.file), c.bytes) << c.file;
  }
}

// An estimate of two shapes and a failing row, priced by hand: 7.613 x 1 x 3500 = 26645.5 → 26646;
// 20.420 x 2 x 1001 = 40880.84 → 40881; the failing row 0; tax 10 % of 67527 = 6752.7 → 6752.
const json kPriced = {
    {"name", "山田邸, 屋根"},
    {"client", "山田工務店"},
    {"rows",
     {{{"shape", "CONEFULL"},
       {"values", {"3000", "1200", "90"}},
       {"label", "北棟"},
       {"unit_price", 3500}},
      {{"shape", "CAPFULL"},
       {"values", {"5000", "1000", "0.05", "90"}},
       {"label", "南棟"},
       {"count", 2},
       {"unit_price", 1001}},
      {{"shape", "CONEFULL"}, {"values", {"1000", "100", "360"}}, {"label", "\"蔵\""}}}}};

// ROOFCALC --format csv on the rows of `shape` in `priced`, each on the line of its number in the
// estimate, the other lines comments.
std::string roofcalcs_csv(const json& priced, const std::string& shape) {
  std::string lines;
  for (const json& row : priced["rows"]) {
    if (row["shape"] != shape) {
      lines += "#\n";
      continue;
    }
    for (std::size_t i = 0; i < row["values"].size(); ++i)
      lines += (i > 0 ? ", " : "") + row["values"][i].get<std::string>();
    lines += "\n";
  }
  return run_roofcalc(shape + " --format csv", lines).out;
}

TEST(RoofWebEstimates, TheCsvHasAByteOrderMarkTheTableAndRoofCalcsRows) {
  Server server(temp_dir() + "/csv.sqlite");
  Reply made = post(server, kPriced);
  ASSERT_EQ(made.status, 201) << made.text;
  std::int64_t id = made.body["id"];
  Reply r = server.client().get("/api/estimates/" + std::to_string(id) + "/export.csv");
  ASSERT_TRUE(r.complete());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header("Content-Type"), "text/csv; charset=utf-8");
  // The field as it came, its %-escapes as they are.
  EXPECT_EQ(r.header("Content-Disposition"),
            "attachment; filename=\"estimate-" + std::to_string(id) +
                ".csv\"; filename*=UTF-8''%E5%B1%B1%E7%94%B0%E9%82%B8%2C%20%E5%B1%8B%E6%A0%B9"
                ".csv");
  // The quote's number, date and last day as the store gave them, and no issuer set.
  std::string date = made.body["date"], number = made.body["quote_number"],
              valid_until = made.body["valid_until"];
  // Commas and quotes in a field follow the usual CSV rules: the name with a comma is put in
  // quotes, and the label \"蔵\" has its own quotes doubled as well. The failing row stays in the
  // table with an empty quantity and an amount of 0, so the numbers of the rows agree with the
  // estimate.
  std::string table =
      "\xEF\xBB\xBF"
      "見積,\"山田邸, 屋根\"\r\n見積番号," +
      number + "\r\n客先,山田工務店\r\n敬称,御中\r\n現場,\r\n日付," + date + "\r\n有効期限," +
      valid_until +
      "\r\n支払条件,\r\n工期,\r\n備考,\r\n税率(%),10\r\n\r\n"
      "会社名,\r\n住所,\r\nTEL,\r\nFAX,\r\n担当者,\r\n登録番号,\r\n\r\n"
      "No,名称,形状,数量,単位,棟数,単価(円),金額(円)\r\n"
      "1,北棟,円錐屋根（完全円錐）,7.613,m2,1,3500,26646\r\n"
      "2,南棟,ドーム屋根（半球面形）,20.420,m2,2,1001,40881\r\n"
      "3,\"\"\"蔵\"\"\",円錐屋根（完全円錐）,,m2,1,0,0\r\n"
      // The unpriced trims of the cone and the two caps, each roof's rounded up to the mm.
      ",軒先,,20.421,m,,0,0\r\n,棟,,2.040,m,,0,0\r\n,ケラバ,,24.395,m,,0,0\r\n"
      "小計,,,,,,,67527\r\n消費税,,,,,,,6752\r\n合計,,,,,,,74279\r\n"
      // The caps' 2 × 44 panels of 4490 mm, the cone's 27 of 3240 mm.
      "\r\n発注リスト\r\n働き幅(mm),板長(mm),枚数,総延長(m)\r\n"
      "180.5,4490,88,395.120\r\n180.5,3240,27,87.480\r\n"
      "\r\n役物\r\n名称,延長(m)\r\n軒先,20.421\r\n棟,2.040\r\nケラバ,24.395\r\n";
  // An assertion that stops the test, because the rest is cut off at table.size() below: on a
  // shorter answer that substr would throw.
  ASSERT_EQ(r.text.substr(0, table.size()), table);
  std::string cone = roofcalcs_csv(kPriced, "CONEFULL"), cap = roofcalcs_csv(kPriced, "CAPFULL");
  EXPECT_NE(cone.find("\r\n1,3,,"), std::string::npos) << cone;  // the failing row, line 3
  // What follows the table is compared to its end: one block for each shape, in the order in which
  // the shapes first appear, and nothing after the last.
  EXPECT_EQ(r.text.substr(table.size()), "\r\nCONEFULL\r\n" + cone + "\r\nCAPFULL\r\n" + cap);
}

// The sheet numbered `sheet` of the workbook holds ROOFCALC's csv of the rows of `shape` in
// `priced`, cell for cell: the printed values as text, the full ones as numbers.
void expect_sheet_as_roofcalcs_csv(const std::string& book, const std::string& strings, int sheet,
                                   const json& priced, const std::string& shape) {
  auto cells =
      cells_of(part_of(book, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml"), strings);
  std::istringstream csv(roofcalcs_csv(priced, shape));
  std::string line;
  // Counts from 1, as the rows of a sheet do, with the csv's header as row 1.
  for (int row = 1; std::getline(csv, line); ++row) {
    // The csv ends its lines in CR LF while getline splits at LF, so the CR would otherwise stick
    // to the last field.
    if (line.ends_with('\r')) line.pop_back();
    std::istringstream fields(line);
    std::string field;
    for (int column = 0; std::getline(fields, field, ','); ++column) {
      std::string reference = column_name(column);
      // A cell that the sheet does not have comes back empty and so matches an empty field of the
      // csv. The split at commas relies on these rows having no quoted field with a comma inside.
      const Cell& cell = cells[reference + std::to_string(row)];
      // Numbers are compared by value, since the two texts may differ: the csv's 20.420 is 20.42
      // in a sheet. Printed values are text in the sheet and have to match to the last zero.
      if (cell.text.empty() && !cell.value.empty() && !field.empty())  // a number, as ROOFCALC
        EXPECT_EQ(std::stod(cell.value), std::stod(field)) << shape << " " << reference << row;
      else  // writes it the shortest
        EXPECT_EQ(cell.text, field) << shape << " " << reference << row;
    }
  }
}

TEST(RoofWebEstimates, TheWorkbookHasLiveFormulasAndEveryResultColumnOfEachShape) {
  if (!can_unzip()) GTEST_SKIP() << "unzip is not installed";
  Server server(temp_dir() + "/xlsx.sqlite");
  Reply made = post(server, kPriced);
  std::int64_t id = made.body["id"];
  Reply r = server.client().get("/api/estimates/" + std::to_string(id) + "/export.xlsx");
  ASSERT_TRUE(r.complete());
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.header("Content-Type"),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  std::string book = temp_dir() + "/estimate.xlsx";
  std::ofstream(book, std::ios::binary) << r.text;
  // In a workbook a text cell holds only an index into sharedStrings.xml, so cells_of() needs that
  // part next to the sheet to give the text itself.
  std::string workbook = part_of(book, "xl/workbook.xml"),
              strings = part_of(book, "xl/sharedStrings.xml");
  EXPECT_NE(workbook.find("<sheet name=\"見積\" sheetId=\"1\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("<sheet name=\"発注リスト\" sheetId=\"2\""), std::string::npos);
  EXPECT_NE(workbook.find("<sheet name=\"CONEFULL\" sheetId=\"3\""), std::string::npos);
  EXPECT_NE(workbook.find("<sheet name=\"CAPFULL\" sheetId=\"4\""), std::string::npos);

  auto sheet = cells_of(part_of(book, "xl/worksheets/sheet1.xml"), strings);
  EXPECT_EQ(sheet["B2"].text, "山田邸, 屋根");
  EXPECT_EQ(sheet["B3"].text, "山田工務店 御中");
  EXPECT_EQ(sheet["H11"].text, "金額(円)");
  struct Row {
    const char* label;
    const char* area;
    const char* count;
    const char* price;
    const char* amount;
  } rows[] = {{"北棟", "7.613", "1", "3500", "26646"},
              {"南棟", "20.42", "2", "1001", "40881"},
              {"\"蔵\"", "", "1", "0", "0"}};
  for (int i = 0; i < 3; ++i) {
    // The table's header is in row 11, so line i of the estimate is in row 12 + i.
    std::string n = std::to_string(12 + i);
    EXPECT_EQ(sheet["B" + n].text, rows[i].label) << n;
    EXPECT_EQ(sheet["D" + n].value, rows[i].area) << n;
    EXPECT_EQ(sheet["E" + n].text, "m2") << n;
    EXPECT_EQ(sheet["F" + n].value, rows[i].count) << n;
    EXPECT_EQ(sheet["G" + n].value, rows[i].price) << n;
    // The sheet works out the amount itself, so changing a count in the spreadsheet moves the
    // totals. The stored value beside the formula is what a reader that does not calculate shows,
    // and it has to agree with the server's rounding: 7.613 x 1 x 3500 = 26645.5 gives 26646.
    EXPECT_EQ(sheet["H" + n].formula, "ROUND(D" + n + "*F" + n + "*G" + n + ",0)");
    EXPECT_EQ(sheet["H" + n].value, rows[i].amount) << n;
  }
  // The three trims after the roofs, then the totals after a blank row.
  EXPECT_EQ(sheet["B15"].text, "軒先");
  EXPECT_EQ(sheet["D15"].value, "20.421");
  EXPECT_EQ(sheet["G19"].text, "小計");
  // Rows 12 to 14 are the roofs, 15 to 17 the trims and 18 is blank. Taking the blank row into the
  // sum means that a line inserted just above it is still counted.
  EXPECT_EQ(sheet["H19"].formula, "SUM(H12:H18)");
  EXPECT_EQ(sheet["H19"].value, "67527");
  EXPECT_EQ(sheet["F20"].value, "10");
  // ROUNDDOWN, where the amounts use ROUND: 10 % of 67527 is 6752.7 and the tax is 6752. The rate
  // is read from F20, so changing it there changes the total.
  EXPECT_EQ(sheet["H20"].formula, "ROUNDDOWN(H19*F20/100,0)");
  EXPECT_EQ(sheet["H20"].value, "6752");
  EXPECT_EQ(sheet["H21"].formula, "H19+H20");
  EXPECT_EQ(sheet["H21"].value, "74279");

  // Each shape's sheet holds ROOFCALC's csv, cell for cell: the printed values as text, the full
  // ones as numbers.
  expect_sheet_as_roofcalcs_csv(book, strings, 3, kPriced, "CONEFULL");
  expect_sheet_as_roofcalcs_csv(book, strings, 4, kPriced, "CAPFULL");
}

// A vault priced by the panel under a work width of its own, 455 mm: 10 000 mm over 455 is 22
// panels a side, 44 a roof × 2 × 1500 = 132000; eaves 2 × 20 m × 1200 = 48000, ridge 2 × 10 m × 800
// = 16000, verges 2 × 17.9313 up to 17.932, unpriced; 196000, tax 19600.
TEST(RoofWebEstimates, APanelPricedRoofExportsItsOrderListInTheCsvAndTheWorkbook) {
  Server server(temp_dir() + "/order.sqlite");
  // No price is given for the verges, so their length is listed at 0. The pricing by panel makes
  // the quantity a number of panels (枚) where other roofs have an area, and the row's own work
  // width replaces the 180.5 mm of the other tests.
  const json vaults = {{"name", "倉庫"},
                       {"trim_prices", {{"eaves", 1200}, {"ridge", 800}}},
                       {"rows",
                        {{{"shape", "VLTFULL"},
                          {"values", {"5000", "1000", "10000", "3000", "0.05"}},
                          {"label", "倉庫"},
                          {"count", 2},
                          {"unit_price", 1500},
                          {"pricing", "panel"},
                          {"takeoff", {{"work_width", 455}}}}}}};
  Reply made = post(server, vaults);
  ASSERT_EQ(made.status, 201) << made.text;
  EXPECT_EQ(made.body["total"], 215600) << made.text;
  std::string path = "/api/estimates/" + std::to_string(made.body["id"].get<std::int64_t>());
  std::string csv = server.client().get(path + "/export.csv").text;
  // The lengths are for both roofs, each rounded up before it is doubled: 17.932 x 2 = 35.864,
  // where rounding 35.8626 at the end would give 35.863. The order list counts both roofs too: 44
  // x 2 = 88 panels of 4.490 m are 395.120 m.
  const std::string table =
      "1,倉庫,アーチ屋根（完全アーチ）,44,枚,2,1500,132000\r\n"
      ",軒先,,40.000,m,,1200,48000\r\n,棟,,20.000,m,,800,16000\r\n,ケラバ,,35.864,m,,0,0\r\n"
      "小計,,,,,,,196000\r\n消費税,,,,,,,19600\r\n合計,,,,,,,215600\r\n"
      "\r\n発注リスト\r\n働き幅(mm),板長(mm),枚数,総延長(m)\r\n455,4490,88,395.120\r\n";
  EXPECT_NE(csv.find(table), std::string::npos) << csv;

  // Placed after the checks of the csv, so that those still run on a machine without unzip.
  if (!can_unzip()) GTEST_SKIP() << "unzip is not installed";
  Reply r = server.client().get(path + "/export.xlsx");
  ASSERT_EQ(r.status, 200);
  std::string book = temp_dir() + "/order.xlsx";
  std::ofstream(book, std::ios::binary) << r.text;
  std::string strings = part_of(book, "xl/sharedStrings.xml");
  // The roof's panels are its runs' counts on the 発注リスト sheet, which lists the group once.
  auto estimate = cells_of(part_of(book, "xl/worksheets/sheet1.xml"), strings);
  // The quantity is a sum over the two runs, one for each side of the vault with 22 panels, so
  // correcting a run on the order sheet also corrects the estimate.
  EXPECT_EQ(estimate["D12"].formula, "SUM('発注リスト'!F3:F4)");
  EXPECT_EQ(estimate["D12"].value, "44");
  EXPECT_EQ(estimate["H12"].value, "132000");
  auto order = cells_of(part_of(book, "xl/worksheets/sheet2.xml"), strings);
  EXPECT_EQ(order["E3"].value, "455");
  EXPECT_EQ(order["A6"].text, "発注リスト");
  const std::pair<const char*, const char*> line[] = {
      {"A8", "455"}, {"B8", "4490"}, {"C8", "88"}, {"D8", "395.12"}};
  for (const auto& [reference, value] : line) EXPECT_EQ(order[reference].value, value) << reference;
  // count() looks without adding, where [] would create the cell. No A9 means that the two sides,
  // being of one width and length, were put together in a single line.
  EXPECT_EQ(order.count("A9"), 0u);
}

TEST(RoofWebEstimates, ARoofWhoseAreaPrintsAsOverflowFillIsComputedWithNoAmount) {
  if (!can_unzip()) GTEST_SKIP() << "unzip is not installed";
  Server server(temp_dir() + "/overflow.sqlite");
  const json priced = {
      {"name", "大屋根"},
      {"rows",
       {kNorth,
        {{"shape", "CONEFULL"}, {"values", {"200000", "100000", "360"}}, {"unit_price", 10}}}}};
  Reply made = post(server, priced);
  ASSERT_EQ(made.status, 201) << made.text;
  const json& wide = made.body["rows"][1];
  EXPECT_EQ(wide["area"], "");
  EXPECT_EQ(wide["amount"], 0);
  EXPECT_EQ(wide["error"], json({{"file", 1},
                                 {"line", 2},
                                 {"error_column", 0},
                                 {"error", "the area is printed as ********: no amount"},
                                 {"code", "no_amount"},
                                 {"printed", "********"}}));
  // The subtotal is the north roof's alone: a row without an amount adds nothing and does not
  // spoil the sum.
  EXPECT_EQ(made.body["subtotal"], 53291);
  std::string path = "/api/estimates/" + std::to_string(made.body["id"].get<std::int64_t>());
  Reply r = server.client().get(path + "/export.xlsx");
  ASSERT_TRUE(r.complete());
  ASSERT_EQ(r.status, 200);
  std::string book = temp_dir() + "/overflow.xlsx";
  std::ofstream(book, std::ios::binary) << r.text;
  // Its shape's sheet holds ROOFCALC's row of it, as the csv does: computed, with no error.
  std::string strings = part_of(book, "xl/sharedStrings.xml");
  expect_sheet_as_roofcalcs_csv(book, strings, 3, priced, "CONEFULL");
  auto cells = cells_of(part_of(book, "xl/worksheets/sheet3.xml"), strings);
  // Row 1 is the header and row 2 the north roof, so this is the wide one. Its values are there
  // although the estimate has no amount for it.
  EXPECT_EQ(cells["C3"].text, "200000.000");
  std::string csv = server.client().get(path + "/export.csv").text;
  EXPECT_NE(csv.find(roofcalcs_csv(priced, "CONEFULL")), std::string::npos) << csv;
}

// A quote of every kind of line, for a client addressed 様, with the issuer set through the API:
// the north roofs 7.613 × 2 × 3500 = 53291, scaffolding 12.5 × 1250 = 15625 and a discount of
// 1000; 67916, tax 6791, 74707. Both exports hold the lines, the quote's fields and the issuer.
TEST(RoofWebEstimates, TheExportsHoldEachKindOfLineTheQuotesFieldsAndTheIssuer) {
  Server server(temp_dir() + "/quote.sqlite");
  const json office = {{"company", "山田板金工業株式会社"},
                       {"address", "神奈川県横浜市中区1-2-3"},
                       {"tel", "045-000-0000"},
                       {"fax", "045-000-0001"},
                       {"person", "山田 太郎"},
                       {"registration", "T7000012050002"}};
  // Set before the exports are asked for. The issuer belongs to the office and not to the
  // estimate, so it appears in none of the estimate's own fields below.
  ASSERT_EQ(server.client().put("/api/office", office.dump()).status, 200);
  // A heading has only a label, and an item brings its own quantity and unit where a roof has them
  // computed. The quantity may be a text, "12.5", or a number, 1, and a price may be negative in
  // an item although a roof's is refused.
  const json quote = {{"name", "山田邸"},
                      {"client", "山田 花子"},
                      {"honorific", "様"},
                      {"date", "2027-01-02"},
                      {"valid_until", "2027-01-20"},
                      {"payment_terms", "月末締め翌月末払い"},
                      {"construction_period", "着工後 約10日"},
                      {"rows",
                       {{{"kind", "heading"}, {"label", "屋根工事"}},
                        kNorth,
                        {{"kind", "item"},
                         {"label", "足場"},
                         {"quantity", "12.5"},
                         {"unit", "m2"},
                         {"unit_price", 1250}},
                        {{"kind", "item"},
                         {"label", "値引き"},
                         {"quantity", 1},
                         {"unit", "式"},
                         {"unit_price", -1000}}}}};
  Reply made = post(server, quote);
  ASSERT_EQ(made.status, 201) << made.text;
  EXPECT_EQ(made.body["total"], 74707) << made.text;
  std::string path = "/api/estimates/" + std::to_string(made.body["id"].get<std::int64_t>());
  std::string number = made.body["quote_number"];

  std::string csv = server.client().get(path + "/export.csv").text;
  // The heading shows no number but uses one up, so the roof after it is 2. Items have no shape
  // and no count of roofs, and those columns stay empty.
  const std::string head = "\xEF\xBB\xBF見積,山田邸\r\n見積番号," + number +
                           "\r\n客先,山田 花子\r\n敬称,様\r\n現場,\r\n日付,2027-01-02\r\n"
                           "有効期限,2027-01-20\r\n支払条件,月末締め翌月末払い\r\n"
                           "工期,着工後 約10日\r\n備考,\r\n税率(%),10\r\n\r\n"
                           "会社名,山田板金工業株式会社\r\n住所,神奈川県横浜市中区1-2-3\r\n"
                           "TEL,045-000-0000\r\nFAX,045-000-0001\r\n担当者,山田 太郎\r\n"
                           "登録番号,T7000012050002\r\n\r\n"
                           "No,名称,形状,数量,単位,棟数,単価(円),金額(円)\r\n"
                           ",屋根工事,,,,,,\r\n"
                           "2,北棟,円錐屋根（完全円錐）,7.613,m2,2,3500,53291\r\n"
                           "3,足場,,12.5,m2,,1250,15625\r\n"
                           "4,値引き,,1,式,,-1000,-1000\r\n";
  EXPECT_EQ(csv.substr(0, head.size()), head);
  // Looked for apart from the head because the roof's trims come in between, and they are not what
  // this test is about.
  EXPECT_NE(csv.find("\r\n小計,,,,,,,67916\r\n消費税,,,,,,,6791\r\n合計,,,,,,,74707\r\n"),
            std::string::npos)
      << csv;

  if (!can_unzip()) GTEST_SKIP() << "unzip is not installed";
  Reply r = server.client().get(path + "/export.xlsx");
  ASSERT_EQ(r.status, 200) << r.text;
  std::string book = temp_dir() + "/quote.xlsx";
  std::ofstream(book, std::ios::binary) << r.text;
  auto sheet =
      cells_of(part_of(book, "xl/worksheets/sheet1.xml"), part_of(book, "xl/sharedStrings.xml"));
  const std::pair<const char*, const char*> texts[] = {
      {"B1", number.c_str()},
      {"B2", "山田邸"},
      {"B3", "山田 花子 様"},
      {"B7", "月末締め翌月末払い"},
      {"G1", "山田板金工業株式会社"},
      {"G2", "神奈川県横浜市中区1-2-3"},
      {"G5", "山田 太郎"},
      {"G6", "T7000012050002"},
      {"B12", "屋根工事"},
      {"C13", "円錐屋根（完全円錐）"},
      {"B14", "足場"},
      {"E14", "m2"},
      {"B15", "値引き"},
      {"E15", "式"},
  };
  for (const auto& [reference, text] : texts) EXPECT_EQ(sheet[reference].text, text) << reference;
  // A spreadsheet stores a date as a count of days, so the 2nd and the 20th of January are 18
  // apart: 46389 and 46407. An item's formula leaves out column F, the count of roofs, which it
  // does not have; an empty cell there would make its amount 0.
  const std::tuple<const char*, const char*, const char*> figures[] = {
      {"B5", "", "46389"},  // 2027-01-02 as a date
      {"B6", "", "46407"},
      {"H12", "", ""},  // the heading's
      {"H13", "ROUND(D13*F13*G13,0)", "53291"},
      {"D14", "", "12.5"},
      {"H14", "ROUND(D14*G14,0)", "15625"},
      {"H15", "ROUND(D15*G15,0)", "-1000"},
      {"H20", "SUM(H12:H19)", "67916"},
      {"H22", "H20+H21", "74707"},
  };
  for (const auto& [reference, formula, value] : figures) {
    EXPECT_EQ(sheet[reference].formula, formula) << reference;
    EXPECT_EQ(sheet[reference].value, value) << reference;
  }
}

// Texts that a store written before the bounds on texts may hold: each put in the store directly.
TEST(RoofWebEstimates, AWorkbookKeepsEachTextWholeOrIsRefusedNamingTheFieldAndTheBound) {
  if (!can_unzip()) GTEST_SKIP() << "unzip is not installed";
  std::string data = temp_dir() + "/texts.sqlite";
  // 32,767 characters as written, its run escaped.
  const std::string most = "_x0041_" + std::string(32767 - 13, 'a');
  struct Case {
    const char* name;
    // The client case counts what is added to the cell too: 16384 x 2 = 32768 units, a space and
    // 御中 make 32771. The name with a NUL is given its length, 10 bytes, since the literal alone
    // would end after 山田.
    roof::estimate::Estimate estimate;
    const char* refusal;  // in the error; "" for a workbook
  } cases[] = {
      {"notes of 40,000 characters", estimate_of_texts("x", "", std::string(40000, 'n')),
       "notes: 40000 characters, where a workbook's cell holds at most 32767"},
      {"a label one character too long", estimate_of_texts("x", "", "", std::string(32768, 'l')),
       "rows[0].label: 32768 characters"},
      // A spreadsheet counts UTF-16 units: two for a character beyond the BMP.
      {"a client of 16,384 characters of four bytes",
       estimate_of_texts("x", repeated("😀", 16384), ""),
       "client with its honorific: 32771 characters"},
      {"a name with a NUL", estimate_of_texts(std::string("山田\0邸", 10), "", ""),
       "name holds a NUL character, which a workbook's cell cannot hold"},
      {"notes of the most characters a cell holds", estimate_of_texts("x", "", most, "北棟"), ""},
  };
  std::vector<std::int64_t> ids;
  {
    std::string error;
    auto store = roof::estimate::Store::open(data, error);
    ASSERT_NE(store, nullptr) << error;
    // The ids are collected in the order of the cases, so ids[i] belongs to cases[i]. The store is
    // closed with the block, before the server opens the file.
    for (const Case& c : cases) ids.push_back(store->create(c.estimate).id);
  }
  Server server(data);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string path = "/api/estimates/" + std::to_string(ids[i]);
    Reply r = server.client().get(path + "/export.xlsx");
    ASSERT_TRUE(r.complete()) << c.name;
    // Whatever a workbook cannot hold, the csv keeps.
    Reply csv = server.client().get(path + "/export.csv");
    EXPECT_EQ(csv.status, 200) << c.name;
    // An empty `refusal` stands for a text that fits, and only that case goes on to open the
    // workbook.
    if (*c.refusal != '\0') {
      EXPECT_EQ(r.status, 409) << c.name;
      std::string error = json::parse(r.text, nullptr, false).value("error", "");
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.name << ": " << error;
      EXPECT_TRUE(error.starts_with("the estimate cannot be a workbook as it stands: ")) << error;
      continue;
    }
    ASSERT_EQ(r.status, 200) << c.name << ": " << r.text;
    std::string book = temp_dir() + "/texts.xlsx";
    std::ofstream(book, std::ios::binary) << r.text;
    auto sheet =
        cells_of(part_of(book, "xl/worksheets/sheet1.xml"), part_of(book, "xl/sharedStrings.xml"));
    // "_x0041_" escaped as a spreadsheet reads it back: itself, not "A".
    EXPECT_EQ(sheet["B9"].text, "_x005F" + most) << c.name;
  }
}

// ROOFWEB started by /bin/sh on `file`, `before` its own words (setpriv and its arguments).
Outcome start_on(const std::string& file, const std::string& before = "") {
  roof_test::Run shell;
  shell.program = "/bin/sh";
  shell.of_the_suite = false;
  // `before` goes between exec and the program, so it has to end in a space of its own. With exec
  // the exit status is that of ROOFWEB and not of the shell.
  shell.input = "exec " + before + shell_words("./ROOFWEB") + " --port 0 --no-browser --data '" +
                file + "'\n";
  shell.timeout_seconds = 10;
  return run(shell);
}

void expect_refused(const Outcome& refused, const std::string& file, const std::string& message) {
  EXPECT_EQ(refused.exit_status, 1) << file << ": " << refused.out;
  std::string said = "ROOFWEB: " + file + " " + message;
  EXPECT_EQ(refused.err.substr(0, said.size()), said) << refused.err;
  EXPECT_EQ(refused.out, "") << file;
}

TEST(RoofWebEstimates, DoesNotStartOnADatabaseThatItsUserMayOnlyRead) {
  // A folder that another user reaches and may write in: the file alone is read-only to them.
  std::string own = temp_dir(), folder = own + "/read-only";
  ASSERT_EQ(
      system(("chmod 711 '" + own + "' && mkdir '" + folder + "' && chmod 777 '" + folder + "'")
                 .c_str()),
      0);
  std::string file = folder + "/estimates.sqlite";
  {
    std::string error;
    auto store = roof::estimate::Store::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    store->create(estimate_of_texts("山田邸", "", ""));
  }
  // Readable by everyone and writable by the owner alone, for the run as another user.
  chmod(file.c_str(), 0644);
  const std::string bytes = file_bytes(file);
  const std::string kReason = "cannot be written: this user may only read it";
  // Counts the ways that this machine allowed. Either one is enough for the test to stand; with
  // none it is skipped and does not pass without having checked anything.
  int cases = 0;
  // Root may write a file of any mode, but not an immutable one.
  if (system(("chattr +i '" + file + "' 2>/dev/null").c_str()) == 0) {
    Outcome refused = start_on(file);
    // Taken off straight after the run and before the checks: while the flag is set, nobody could
    // delete the file with the test's folder.
    system(("chattr -i '" + file + "'").c_str());
    expect_refused(refused, file, kReason);
    ++cases;
  }
  // Another user, whom the file's mode lets read it alone.
  if (geteuid() == 0 && !windows_programs() && system("command -v setpriv > /dev/null") == 0) {
    // With the user, the group and the supplementary groups all changed, neither the owner's nor
    // the group's rights apply, and mode 0644 leaves reading alone.
    expect_refused(start_on(file, "setpriv --reuid=65534 --regid=65534 --clear-groups "), file,
                   kReason);
    ++cases;
  }
  EXPECT_EQ(file_bytes(file), bytes);
  if (cases == 0)
    GTEST_SKIP() << "no file that its user may only read: the file system keeps no immutable "
                    "files (chattr +i), and the test runs without root or setpriv for another user";
}

// Set, in the run inside a mount namespace of its own, to the folder of its small disk.
constexpr const char* kSmallDiskVariable = "ROOF_TEST_SMALL_DISK";

// The run of the current test inside a mount namespace of its own (unshare -m) where a tmpfs of
// 512 KiB is mounted on a folder of the test's: its exit status (77: no namespace or mount could
// be made) and everything it printed.
Outcome run_on_a_small_disk() {
  std::string folder = temp_dir();
  std::string mount = "mount -t tmpfs -o size=512k tmpfs " + folder;
  roof_test::Run r;
  r.timeout_seconds = 120;
  // The variable does two things: it tells the inner run that it is the inner one, and it gives
  // the folder to put the database in.
  r.env = {{kSmallDiskVariable, folder}};
  // The mount is tried first in a namespace that is gone again with the command. A machine that
  // cannot do it thus ends with 77, which the caller turns into a skip, and a real failure of the
  // inner test keeps its own status.
  return roof_test::run_this_test_unshared(
      "-m",
      "unshare -m " + mount +
          " 2>/dev/null || { echo 'unshare -m cannot mount a tmpfs here (it needs root)'; "
          "exit 77; }\n",
      mount, r);
}

TEST(RoofWebEstimates, AFullDiskIs507AndWhatWasSavedBeforeStays) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "Wine's server opens the files of every program of its prefix, outside the test's mount "
      "namespace");
  // The body runs twice. Without the variable it only starts this same test again inside the
  // namespace and judges the result; with it, it does the work below.
  const char* small = std::getenv(kSmallDiskVariable);
  if (small == nullptr) {
    Outcome inside = run_on_a_small_disk();
    if (inside.exit_status == 77) GTEST_SKIP() << "no small disk: " << inside.out;
    EXPECT_EQ(inside.exit_status, 0) << "the run on a small disk:\n" << inside.out;
    // An exit status of 0 is not proof enough: a run whose test was skipped, or whose filter
    // matched none, ends in 0 as well.
    EXPECT_NE(inside.out.find("[  PASSED  ] 1 test"), std::string::npos) << inside.out;
    return;
  }
  std::string data = std::string(small) + "/estimates.sqlite";
  std::vector<json> saved;
  {
    Server server(data);
    ASSERT_GT(server.port, 0);
    Reply full;
    // 200 estimates with notes of 3000 bytes are 600,000 bytes, more than the 524,288 of the disk,
    // so it has to fill up before the loop runs out. The bound keeps a server that does not notice
    // from being fed for ever.
    while (saved.size() < 200) {
      Reply made = post(server, {{"name", "見積 " + std::to_string(saved.size())},
                                 {"notes", std::string(3000, 'n')},
                                 {"rows", {kNorth}}});
      if (made.status != 201) {
        full = made;
        break;
      }
      saved.push_back(made.body);
    }
    ASSERT_GT(saved.size(), 1u) << full.text;
    ASSERT_EQ(full.status, 507) << full.text;
    EXPECT_TRUE(full.body.value("error", "").starts_with("the disk of the estimates is full"))
        << full.text;
    // Each save adds to the journal until the disk is full for saves too.
    Reply refused;
    // Edits that replace a text of the same length may still find room after a new estimate did
    // not, hence the loop. A saved edit replaces saved[0], which then has the revision for the
    // next one and the content to expect at the end.
    for (int n = 0; n < 100 && refused.status != 507; ++n) {
      json edited = saved[0];
      // The letter changes from one edit to the next, so each save has really something new to
      // write.
      edited["notes"] = std::string(3000, static_cast<char>('a' + n % 26));
      Reply answered = put(server, edited["id"], edited);
      if (answered.status == 200)
        saved[0] = answered.body;
      else
        refused = answered;
    }
    EXPECT_EQ(refused.status, 507) << refused.text;
    // The server goes on serving; what was saved before stays as it was answered.
    for (const json& estimate : saved)
      EXPECT_TRUE(get(server, "/api/estimates/" + std::to_string(estimate["id"].get<int>())).body ==
                  estimate)
          << estimate["id"];
  }
  // The first server has ended with its block, and the disk is as full as it left it: starting
  // again must not depend on free space.
  Server restarted(data);
  ASSERT_GT(restarted.port, 0) << "ROOFWEB did not start again on the full disk's file";
  // The list gives at most fifty estimates in one answer. That is enough for what fits on this
  // disk; on a larger one the pages after it would have to be counted as well.
  EXPECT_EQ(get(restarted, "/api/estimates").body["estimates"].size(), saved.size());
  for (const json& estimate : saved)
    EXPECT_TRUE(
        get(restarted, "/api/estimates/" + std::to_string(estimate["id"].get<int>())).body ==
        estimate)
        << estimate["id"];
}

}  // namespace
}  // namespace roof_test
