// ROOFWEB's office settings and the quote's own fields as a whole program, on a database file of
// the test's own: the settings and the seal kept across a restart, each refusal with its status
// and code, and the quote numbers given at each create, never twice, by two clients at once too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/program_run.h"
#include "tests/roofweb_client.h"
#include "tests/roofweb_process.h"

namespace roof_test {
namespace {

using nlohmann::json;

struct Server {
  RoofWeb web;
  explicit Server(const std::string& data) : web(data) {}
  RoofWebClient client() const { return {.port = web.port}; }
};

const Fields kPng = {{"Content-Type", "image/png"}};

// A PNG's signature and IHDR chunk of 64 by 64, padded to `size` bytes.
std::string png(std::size_t size) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0\0\0\0\0",
                    33);
  bytes.resize(std::max(size, bytes.size()), '\x5a');
  return bytes;
}

TEST(RoofWebOffice, TheSettingsAndTheSealAreKeptAcrossARestart) {
  std::string data = temp_dir() + "/office.sqlite";
  const json settings = {{"company", "山田板金工業株式会社"},
                         {"address", "神奈川県横浜市中区1-2-3"},
                         {"tel", "045-000-0000"},
                         {"fax", "045-000-0001"},
                         {"person", "山田 太郎"},
                         {"registration", "T7000012050002"},
                         {"date_style", "japanese"}};
  const std::string seal = png(512 * 1024);  // the bound exactly
  {
    Server server(data);
    ASSERT_GT(server.web.port, 0);
    RoofWebClient client = server.client();
    Reply none = client.get("/api/office");
    ASSERT_EQ(none.status, 200) << none.text;
    EXPECT_EQ(none.body, json({{"company", ""},
                               {"address", ""},
                               {"tel", ""},
                               {"fax", ""},
                               {"person", ""},
                               {"registration", ""},
                               {"date_style", "western"},
                               {"seal", false}}));
    Reply saved = client.put("/api/office", settings.dump());
    ASSERT_EQ(saved.status, 200) << saved.text;
    EXPECT_EQ(saved.body["person"], "山田 太郎");
    Reply sealed = client.put("/api/office/seal", seal, kPng);
    ASSERT_EQ(sealed.status, 200) << sealed.text;
    EXPECT_EQ(sealed.body["seal"], true);
    // A settings' save names only what it changes, and leaves the seal as it is.
    Reply changed = client.put("/api/office", R"({"tel":"045-111-1111"})");
    ASSERT_EQ(changed.status, 200) << changed.text;
    EXPECT_EQ(changed.body["company"], settings["company"]);
    EXPECT_EQ(changed.body["seal"], true);
  }
  Server server(data);
  RoofWebClient client = server.client();
  json expected = settings;
  expected["tel"] = "045-111-1111";
  expected["seal"] = true;
  EXPECT_EQ(client.get("/api/office").body, expected);
  Reply image = client.get("/api/office/seal");
  ASSERT_EQ(image.status, 200);
  EXPECT_EQ(image.header("Content-Type"), "image/png");
  EXPECT_EQ(image.header("Cache-Control"), "no-store");
  EXPECT_TRUE(image.text == seal) << image.text.size() << " bytes";
  Reply removed = client.remove("/api/office/seal");
  ASSERT_EQ(removed.status, 200) << removed.text;
  EXPECT_EQ(removed.body["seal"], false);
  Reply gone = client.get("/api/office/seal");
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.body.value("code", ""), "no_seal");
  EXPECT_EQ(gone.header("Cache-Control"), "no-store");
  EXPECT_EQ(client.remove("/api/office/seal").status, 200);  // none to remove: as it was asked
}

TEST(RoofWebOffice, RefusesWhatItCannotKeepWithItsCodeAndChangesNothing) {
  Server server(temp_dir() + "/office-refusals.sqlite");
  RoofWebClient client = server.client();
  ASSERT_EQ(client.put("/api/office", R"({"company":"山田板金"})").status, 200);
  ASSERT_EQ(client.put("/api/office/seal", png(100), kPng).status, 200);
  const json before = client.get("/api/office").body;
  struct Case {
    const char* name;
    std::string method, path, body;
    Fields fields;
    int status;
    const char* code;
    const char* field;
  } cases[] = {
      {"a wrong check digit",
       "PUT",
       "/api/office",
       R"({"registration":"T1000012050002"})",
       {},
       400,
       "bad_field",
       "registration"},
      {"12 digits",
       "PUT",
       "/api/office",
       R"({"registration":"T700001205000"})",
       {},
       400,
       "bad_field",
       "registration"},
      {"full-width digits",
       "PUT",
       "/api/office",
       R"({"registration":"T７０００012050002"})",
       {},
       400,
       "bad_field",
       "registration"},
      {"a lower-case t",
       "PUT",
       "/api/office",
       R"({"registration":"t7000012050002"})",
       {},
       400,
       "bad_field",
       "registration"},
      {"another date style",
       "PUT",
       "/api/office",
       R"({"date_style":"heisei"})",
       {},
       400,
       "bad_field",
       "date_style"},
      {"a long address",
       "PUT",
       "/api/office",
       json{{"address", std::string(401, 'a')}}.dump(),
       {},
       400,
       "text_too_long",
       "address"},
      {"no object", "PUT", "/api/office", "[]", {}, 400, "bad_request", ""},
      {"no JSON", "PUT", "/api/office", "{", {}, 400, "bad_json", ""},
      {"settings as an image", "PUT", "/api/office", png(100), kPng, 415, "not_json", ""},
      {"a seal one byte past the bound", "PUT", "/api/office/seal", png(512 * 1024 + 1), kPng, 413,
       "seal_too_large", ""},
      {"a JPEG",
       "PUT",
       "/api/office/seal",
       std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + "..",
       {{"Content-Type", "image/png"}},
       415,
       "not_png",
       ""},
      {"a PNG of no width", "PUT", "/api/office/seal",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x40\x08\x06\0\0\0\0\0\0\0", 33),
       kPng, 415, "not_png", ""},
      {"a seal sent as JSON", "PUT", "/api/office/seal", "{}", {}, 415, "not_png", ""},
      {"a seal sent as a JPEG",
       "PUT",
       "/api/office/seal",
       png(100),
       {{"Content-Type", "image/jpeg"}},
       415,
       "not_png",
       ""},
      {"from another site",
       "PUT",
       "/api/office/seal",
       png(100),
       {{"Content-Type", "image/png"}, {"Origin", "http://evil.example"}},
       403,
       "foreign_origin",
       ""},
      {"a delete from another site",
       "DELETE",
       "/api/office/seal",
       "",
       {{"Sec-Fetch-Site", "same-site"}},
       403,
       "foreign_origin",
       ""},
      {"a POST", "POST", "/api/office", "{}", {}, 405, "wrong_method", ""},
      {"a POST of a seal", "POST", "/api/office/seal", png(100), kPng, 405, "wrong_method", ""},
      {"a path below", "GET", "/api/office/other", "", {}, 404, "no_route", ""},
  };
  for (const Case& c : cases) {
    Reply r = client.request(c.method, c.path, c.body, c.fields);
    ASSERT_TRUE(r.complete()) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
    EXPECT_EQ(r.body.value("code", ""), c.code) << c.name;
    EXPECT_EQ(r.body.value("field", ""), c.field) << c.name;
  }
  EXPECT_EQ(client.get("/api/office").body, before);
  EXPECT_EQ(client.get("/api/office/seal").text, png(100));
}

// The year of `date` (YYYY-MM-DD) and the n-th number of it: "2027-0001".
std::string quote_number(const json& date, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "-%04d", n);
  return date.get<std::string>().substr(0, 4) + number;
}

TEST(RoofWebOffice, EachNewEstimateTakesTheNextQuoteNumberOfItsYearNeverGivenAgain) {
  std::string data = temp_dir() + "/quote-numbers.sqlite";
  std::int64_t deleted = 0;
  {
    Server server(data);
    RoofWebClient client = server.client();
    // The number is the store's, whatever the body says; the prices stand 30 days by default.
    Reply first = client.post(
        "/api/estimates", R"({"name":"山田邸","date":"2026-12-21","quote_number":"9999-9999"})");
    ASSERT_EQ(first.status, 201) << first.text;
    EXPECT_EQ(first.body["quote_number"], "2026-0001");
    EXPECT_EQ(first.body["valid_until"], "2027-01-20");
    EXPECT_EQ(first.body["honorific"], "御中");
    Reply second = client.post("/api/estimates", json{{"date", "2026-03-01"},
                                                      {"honorific", "様"},
                                                      {"valid_until", ""},
                                                      {"payment_terms", "月末締め翌月末払い"},
                                                      {"construction_period", "約10日"}}
                                                     .dump());
    ASSERT_EQ(second.status, 201) << second.text;
    EXPECT_EQ(second.body["quote_number"], "2026-0002");
    EXPECT_EQ(second.body["valid_until"], "");
    EXPECT_EQ(second.body["honorific"], "様");
    deleted = second.body["id"];
    // Today's date, and its year's first number.
    Reply today = client.post("/api/estimates", "{}");
    ASSERT_EQ(today.status, 201) << today.text;
    EXPECT_EQ(today.body["quote_number"], quote_number(today.body["date"], 1));
    EXPECT_EQ(today.body["valid_until"].get<std::string>().size(), 10u);
    // A save keeps the number and the fields it is given.
    json edited = first.body;
    edited["quote_number"] = "2026-0099";
    edited["payment_terms"] = "現金";
    Reply saved =
        client.put("/api/estimates/" + std::to_string(first.body["id"].get<int>()), edited.dump());
    ASSERT_EQ(saved.status, 200) << saved.text;
    EXPECT_EQ(saved.body["quote_number"], "2026-0001");
    EXPECT_EQ(saved.body["payment_terms"], "現金");
    Reply refused = client.put("/api/estimates/" + std::to_string(first.body["id"].get<int>()),
                               R"({"revision":2,"honorific":"殿"})");
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body["field"], "honorific");
    ASSERT_EQ(client.remove("/api/estimates/" + std::to_string(deleted)).status, 200);
  }
  Server server(data);
  RoofWebClient client = server.client();
  Reply after = client.post("/api/estimates", R"({"date":"2026-07-07"})");
  ASSERT_EQ(after.status, 201) << after.text;
  EXPECT_EQ(after.body["quote_number"], "2026-0003");  // 0002 was deleted, and stays unused
  Reply found = client.get("/api/estimates?q=2026-0001");
  ASSERT_EQ(found.status, 200);
  ASSERT_EQ(found.body["estimates"].size(), 1u) << found.text;
  EXPECT_EQ(found.body["estimates"][0]["quote_number"], "2026-0001");
  EXPECT_EQ(found.body["estimates"][0]["name"], "山田邸");
  EXPECT_EQ(client.get("/api/estimates?q=6-0003").body["estimates"].size(), 1u);
  EXPECT_EQ(client.get("/api/estimates?q=2026-0002").body["estimates"].size(), 0u);
}

// What a new roof of a shape starts from: the price last saved for it, by each pricing.
TEST(RoofWebOffice, ThePricesLastSavedAreTheOnesOfTheLatestSave) {
  Server server(temp_dir() + "/last-prices.sqlite");
  RoofWebClient client = server.client();
  EXPECT_EQ(client.get("/api/office/prices").body, json::parse(R"({"prices":[]})"));
  const char* cone = R"("shape":"CONEFULL","values":["3000","1200","90"])";
  Reply first = client.post(
      "/api/estimates", std::string(R"({"rows":[{)") + cone + R"(,"unit_price":3500},{)" + cone +
                            R"(,"unit_price":3600},{)" + cone + R"(,"unit_price":0},{)" + cone +
                            R"(,"unit_price":120,"pricing":"metre"}]})");
  ASSERT_EQ(first.status, 201) << first.text;
  // The later of two roofs of one shape, a price of 0 passed over, each pricing apart.
  EXPECT_EQ(client.get("/api/office/prices").body, json::parse(R"({"prices":[
      {"shape":"CONEFULL","pricing":"m2","unit_price":3600},
      {"shape":"CONEFULL","pricing":"metre","unit_price":120}]})"));
  Reply second = client.post("/api/estimates",
                             std::string(R"({"rows":[{)") + cone + R"(,"unit_price":3300}]})");
  ASSERT_EQ(second.status, 201) << second.text;
  EXPECT_EQ(client.get("/api/office/prices").body["prices"][0]["unit_price"], 3300);
  EXPECT_EQ(client.post("/api/office/prices", "{}").status, 405);
}

TEST(RoofWebOffice, TwoClientsCreatingAtOnceNeverShareANumber) {
  Server server(temp_dir() + "/quote-race.sqlite");
  constexpr int kEach = 25;
  std::vector<std::string> numbers[2];
  std::thread clients[2];
  for (int c = 0; c < 2; ++c)
    clients[c] = std::thread([&, c] {
      RoofWebClient client = server.client();
      for (int i = 0; i < kEach; ++i) {
        Reply r = client.post("/api/estimates", R"({"date":"2027-05-01"})");
        numbers[c].push_back(r.status == 201 ? r.body["quote_number"].get<std::string>()
                                             : "status " + std::to_string(r.status));
      }
    });
  for (std::thread& client : clients) client.join();
  std::set<std::string> all(numbers[0].begin(), numbers[0].end());
  all.insert(numbers[1].begin(), numbers[1].end());
  std::set<std::string> expected;
  for (int n = 1; n <= 2 * kEach; ++n) expected.insert(quote_number(json("2027-05-01"), n));
  EXPECT_EQ(all, expected);
}

}  // namespace
}  // namespace roof_test
