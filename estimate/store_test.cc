// The store on files of the test's own: estimates kept across reopening, edits that would overwrite
// another's change refused, the first schema migrated, and every file it must not take left as it
// was, byte for byte.
#include "estimate/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "calc/shape_table.h"
#include "estimate/estimate_json.h"
#include "estimate/figures.h"
#include "estimate/search_grams.h"
#include "tests/estimate_lines.h"
#include "tests/file_bytes.h"
#include "tests/roofcalc_cases.h"
#include "tests/run_sql.h"
#include "tests/temp_folder.h"

namespace roof::estimate {
namespace {

using roof_test::run_sql;

// A folder of the test's own.
struct TempFolder : roof_test::TempFolder {
  TempFolder() : roof_test::TempFolder("estimate-store-") {}
};

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// the next call opens it. Binary mode keeps each byte as given, and a file already there is
// replaced.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// ASSERT needs a function returning void, so a failed opening is reported with the store's own
// message and null is returned.
std::unique_ptr<Store> open_store(const std::string& path) {
  std::string error;
  std::unique_ptr<Store> store = Store::open(path, error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

Estimate yamada() {
  Estimate estimate;
  estimate.name = "山田邸 屋根";
  estimate.client = "山田工務店";
  estimate.site = "横浜市中区";
  estimate.date = "2026-12-21";
  estimate.notes = "足場別途";
  estimate.tax_rate = 8;
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "北棟", 2, 3500},
                   {"CAPFULL",
                    {"5000", "1000", "0.05", "90"},
                    "南棟",
                    1,
                    1800,
                    Pricing::per_panel,
                    TakeoffChoices{455, 30, std::nullopt, 0.5}}};
  estimate.takeoff = {std::nullopt, std::nullopt, 20, std::nullopt};
  estimate.trim_prices = {1200, 0, 650};
  estimate.honorific = "様";
  estimate.valid_until = "2027-01-20";
  estimate.payment_terms = "月末締め翌月末払い";
  estimate.construction_period = "着工後 約10日";
  return estimate;
}

void expect_same_fields(const Estimate& a, const Estimate& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.client, b.client);
  EXPECT_EQ(a.site, b.site);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.notes, b.notes);
  EXPECT_EQ(a.tax_rate, b.tax_rate);
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    EXPECT_EQ(a.rows[i].shape, b.rows[i].shape);
    EXPECT_EQ(a.rows[i].values, b.rows[i].values);
    EXPECT_EQ(a.rows[i].label, b.rows[i].label);
    EXPECT_EQ(a.rows[i].count, b.rows[i].count);
    EXPECT_EQ(a.rows[i].unit_price, b.rows[i].unit_price);
    EXPECT_EQ(a.rows[i].pricing, b.rows[i].pricing);
    EXPECT_EQ(a.rows[i].kind, b.rows[i].kind);
    EXPECT_EQ(a.rows[i].crown, b.rows[i].crown);
    EXPECT_EQ(a.rows[i].hundredths, b.rows[i].hundredths);
    EXPECT_EQ(a.rows[i].unit, b.rows[i].unit);
    EXPECT_EQ(a.rows[i].takeoff.work_width, b.rows[i].takeoff.work_width);
    EXPECT_EQ(a.rows[i].takeoff.allowance_eaves, b.rows[i].takeoff.allowance_eaves);
    EXPECT_EQ(a.rows[i].takeoff.allowance_ridge, b.rows[i].takeoff.allowance_ridge);
    EXPECT_EQ(a.rows[i].takeoff.length_step, b.rows[i].takeoff.length_step);
  }
  EXPECT_EQ(a.takeoff.work_width, b.takeoff.work_width);
  EXPECT_EQ(a.takeoff.allowance_eaves, b.takeoff.allowance_eaves);
  EXPECT_EQ(a.takeoff.allowance_ridge, b.takeoff.allowance_ridge);
  EXPECT_EQ(a.takeoff.length_step, b.takeoff.length_step);
  EXPECT_EQ(a.trim_prices, b.trim_prices);
  EXPECT_EQ(a.honorific, b.honorific);
  EXPECT_EQ(a.valid_until, b.valid_until);
  EXPECT_EQ(a.payment_terms, b.payment_terms);
  EXPECT_EQ(a.construction_period, b.construction_period);
}

TEST(Store, KeepsEstimatesAcrossReopeningAndForgetsADeletedOne) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  std::int64_t id = 0, other = 0;
  Estimate edited;
  {
    auto store = open_store(path);
    Estimate created = store->create(yamada());
    id = created.id;
    EXPECT_GT(id, 0);
    EXPECT_EQ(created.revision, 1);
    EXPECT_EQ(created.updated.size(), 20u) << created.updated;  // 2026-12-21T04:50:12Z
    expect_same_fields(created, yamada());
    expect_same_fields(*store->find(id), yamada());
    other = store->create(Estimate{}).id;
    EXPECT_NE(other, id);

    edited = created;
    edited.name = "山田邸 屋根（改）";
    // Every field a value of its own, so that each must land in its own column.
    edited.client = "山田建設";
    edited.site = "横浜市西区";
    edited.date = "2026-12-24";
    edited.notes = "足場込み";
    edited.tax_rate = 10;
    edited.rows.erase(edited.rows.begin());
    edited.rows[0].count = 4;
    edited.rows[0].pricing = Pricing::per_metre;
    edited.rows[0].takeoff.allowance_ridge = 12.5;
    edited.rows[0].crown = false;
    edited.rows.push_back(
        {"", {}, "足場", 1, -1250, Pricing::per_m2, {}, LineKind::item, true, 1250, "m2"});
    edited.takeoff = {182, 0, std::nullopt, 1};
    edited.trim_prices = {1, 777, 0};
    edited.honorific = "御中";
    edited.valid_until = "";
    edited.payment_terms = "現金";
    edited.construction_period = "2週間";
    edited.quote_number = "2099-9999";  // the store's own: a save keeps the one it gave
    ASSERT_EQ(store->save(edited, 1), Saved::saved);
    EXPECT_EQ(edited.quote_number, created.quote_number);
    EXPECT_EQ(edited.revision, 2);
  }
  auto store = open_store(path);
  std::optional<Estimate> reopened = store->find(id);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->revision, 2);
  EXPECT_EQ(reopened->name, "山田邸 屋根（改）");
  ASSERT_EQ(reopened->rows.size(), 2u);
  EXPECT_EQ(reopened->rows[0].label, "南棟");
  EXPECT_EQ(reopened->rows[0].count, 4);
  expect_same_fields(*reopened, edited);
  EXPECT_EQ(reopened->quote_number, "2026-0001");

  EXPECT_TRUE(store->remove(id));
  EXPECT_FALSE(store->find(id));
  EXPECT_FALSE(store->remove(id));
  EXPECT_TRUE(store->find(other));
  // A deleted estimate's id is never given again: a page still showing it cannot save over another.
  EXPECT_GT(store->create(Estimate{}).id, other);
}

TEST(Store, RefusesASaveThatDoesNotStartFromTheStoredRevision) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  Estimate first = store->create(yamada());
  // Both copies start from revision 1. Saving `theirs` moves the stored estimate to 2, so `mine`,
  // still naming 1, must be refused.
  Estimate mine = first, theirs = first;
  theirs.notes = "their change";
  ASSERT_EQ(store->save(theirs, 1), Saved::saved);
  mine.notes = "my change";
  // On a conflict save replaces the caller's estimate with the stored one, revision included; the
  // refused text is gone from `mine`.
  EXPECT_EQ(store->save(mine, 1), Saved::conflict);
  EXPECT_EQ(mine.notes, "their change");  // the stored one, to be shown
  EXPECT_EQ(mine.revision, 2);
  EXPECT_EQ(store->find(first.id)->notes, "their change");
  Estimate gone = first;
  // Only one estimate exists here, so this id was never given. It must be told apart from a stale
  // revision.
  gone.id = first.id + 100;
  EXPECT_EQ(store->save(gone, 1), Saved::missing);
}

// The ids of a list's page.
std::vector<std::int64_t> ids_of(const ListPage& page) {
  std::vector<std::int64_t> ids;
  for (const ListedEstimate& e : page.estimates) ids.push_back(e.id);
  return ids;
}

// The ids from `from` down to `to`, both included, but those of `skipped`.
std::vector<std::int64_t> ids_down(std::int64_t from, std::int64_t to,
                                   std::vector<std::int64_t> skipped = {}) {
  std::vector<std::int64_t> ids;
  for (std::int64_t id = from; id >= to; --id)
    if (std::find(skipped.begin(), skipped.end(), id) == skipped.end()) ids.push_back(id);
  return ids;
}

Estimate named(const std::string& name, const std::string& client = "",
               const std::string& site = "") {
  Estimate estimate;
  estimate.name = name;
  estimate.client = client;
  estimate.site = site;
  return estimate;
}

TEST(Store, ListsPagesNewestChangeFirstAndAPageGoesOnWhereTheOneBeforeEnded) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  for (int i = 1; i <= 120; ++i) ASSERT_EQ(store->create(named("見積 " + std::to_string(i))).id, i);
  ListPage first = store->list("");
  EXPECT_EQ(ids_of(first), ids_down(120, 71));
  ASSERT_TRUE(first.next);
  EXPECT_EQ(first.estimates[0].name, "見積 120");
  ListPage second = store->list("", first.next);
  EXPECT_EQ(ids_of(second), ids_down(70, 21));
  ASSERT_TRUE(second.next);

  // Between two pages, another user saves one of those shown, one of those not shown yet, and
  // makes a new one. The next page goes on after the last one shown: none of those shown comes
  // again, none that has not moved is left out, and the changed ones are at the top of the list
  // when it is read again from the start.
  Estimate shown = *store->find(100), unseen = *store->find(5);
  ASSERT_EQ(store->save(shown, 1), Saved::saved);
  ASSERT_EQ(store->save(unseen, 1), Saved::saved);
  std::int64_t fresh = store->create(named("新規")).id;
  ListPage third = store->list("", second.next);
  EXPECT_EQ(ids_of(third), ids_down(20, 1, {5}));
  EXPECT_FALSE(third.next);
  std::vector<std::int64_t> top = ids_of(store->list(""));
  EXPECT_EQ(std::vector<std::int64_t>(top.begin(), top.begin() + 4),
            (std::vector<std::int64_t>{fresh, 5, 100, 120}));

  // A page of exactly the page's size has no next; an empty store lists nothing.
  for (std::int64_t id = 1; id <= 70; ++id) ASSERT_TRUE(store->remove(id));
  ASSERT_TRUE(store->remove(fresh));
  ListPage whole = store->list("");
  EXPECT_EQ(whole.estimates.size(), kPageSize);
  EXPECT_FALSE(whole.next);
  EXPECT_EQ(ids_of(store->list("", std::int64_t{1})), std::vector<std::int64_t>{});
}

TEST(Store, SearchesNameClientAndSiteByAnyPartOfThemWhateverItHolds) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  std::int64_t tanaka = store->create(named("Tanaka house")).id,
               sato = store->create(named("倉庫", "Sato Kogyo")).id,
               percent = store->create(named("100%_off", "", "横浜市中区")).id,
               yamada = store->create(named("山田邸屋根修理見積書", "山田工務店")).id,
               quoted = store->create(named("say \"hi\" it's", "a AND b", "NEAR(x y)*")).id;
  struct Case {
    const char* query;
    std::vector<std::int64_t> found;
  } cases[] = {
      // One and two characters: the estimates' own table.
      {"t", {quoted, sato, tanaka}},
      {"T", {quoted, sato, tanaka}},
      {"見", {yamada}},
      {"見積", {yamada}},  // inside a word, where the index of trigrams finds nothing
      {"横浜", {percent}},
      {"%", {percent}},
      {"_", {percent}},
      {"%_", {percent}},
      {"'", {quoted}},
      {"\"", {quoted}},
      {"x", {quoted}},
      // Three and more: the index of trigrams, ASCII letters in either case.
      {"TANAKA", {tanaka}},
      {"kogyo", {sato}},
      {"屋根修", {yamada}},  // inside a word
      {"修理見積", {yamada}},
      {"山田工", {yamada}},
      {"横浜市中区", {percent}},
      {"0%_", {percent}},
      {"100%_off", {percent}},
      {"a_house", {}},
      {"%_o", {percent}},
      {"s\"h", {}},
      {"\"hi\"", {quoted}},
      {"it's", {quoted}},
      {"a AND b", {quoted}},
      {"AND", {quoted}},
      {"NEAR(x", {quoted}},
      {"y)*", {quoted}},
      {"Tanaka OR 倉庫", {}},
      {"house倉庫", {}},
      {"nobody", {}},
      {"\xFF\xFE", {}},  // no UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(ids_of(store->list(c.query)), c.found) << c.query;
  // A NUL, which no stored text holds, finds nothing, however long the text is.
  for (std::string query : {"a", "ab", "abc", "Tanaka"})
    for (std::size_t at : {std::size_t{0}, query.size()})
      EXPECT_EQ(ids_of(store->list(std::string(query).insert(at, 1, '\0'))),
                std::vector<std::int64_t>{})
          << query << " " << at;

  // The index follows every change of the estimates, in their own transaction.
  Estimate renamed = *store->find(tanaka);
  renamed.name = "Suzuki house";
  ASSERT_EQ(store->save(renamed, 1), Saved::saved);
  EXPECT_EQ(ids_of(store->list("tanaka")), std::vector<std::int64_t>{});
  EXPECT_EQ(ids_of(store->list("suzuki")), std::vector<std::int64_t>{tanaka});
  ASSERT_TRUE(store->remove(yamada));
  EXPECT_EQ(ids_of(store->list("屋根修")), std::vector<std::int64_t>{});
  store.reset();
  run_sql(folder.file("estimates.sqlite"),
          "INSERT INTO estimates_text(estimates_text, rank) VALUES ('integrity-check', 1)");

  // A site kept before the texts were bounded is listed cut to the bound, and opened whole.
  run_sql(folder.file("estimates.sqlite"),
          "UPDATE estimates SET site = printf('%.300c', '浜') WHERE id = " + std::to_string(sato));
  store = open_store(folder.file("estimates.sqlite"));
  ListPage listed = store->list("浜浜浜");
  ASSERT_EQ(ids_of(listed), std::vector<std::int64_t>{sato});
  EXPECT_EQ(characters_of(listed.estimates[0].site), kMaxNameCharacters);
  EXPECT_EQ(characters_of(store->find(sato)->site), 300u);
}

using Grams = std::vector<std::pair<std::string, std::int64_t>>;

// The rows of estimate_grams, as (gram, change), and the grams of the estimates' texts as stored,
// each under the estimate's change: both sorted.
std::pair<Grams, Grams> indexed_and_held_grams(const std::string& path) {
  Grams indexed, held;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const char* sql : {"SELECT gram, change FROM estimate_grams",
                          "SELECT change, name, client, site, quote_number FROM estimates"}) {
    sqlite3_stmt* rows = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &rows, nullptr), SQLITE_OK) << sql;
    auto text = [&](int column) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)));
    };
    while (sqlite3_step(rows) == SQLITE_ROW) {
      if (sql[7] == 'g') {
        indexed.emplace_back(text(0), sqlite3_column_int64(rows, 1));
        continue;
      }
      std::string name = text(1), client = text(2), site = text(3), number = text(4);
      for (const std::string& gram : grams_of({name, client, site, number}))
        held.emplace_back(gram, sqlite3_column_int64(rows, 0));
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  std::sort(indexed.begin(), indexed.end());
  std::sort(held.begin(), held.end());
  return {indexed, held};
}

TEST(Store, TheIndexOfGramsHoldsThoseOfTheEstimatesAsTheyAre) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  auto store = open_store(path);
  std::int64_t yamada = store->create(named("山田邸 Hall", "山田工務店", "横浜")).id;
  std::int64_t sato = store->create(named("佐藤倉庫", "", "浜松")).id;
  store->create(named("鈴木邸", "Suzuki", "港"));
  Estimate renamed = *store->find(yamada);
  renamed.name = "山本邸 Hall";
  renamed.site = "横須賀";
  ASSERT_EQ(store->save(renamed, 1), Saved::saved);
  ASSERT_TRUE(store->remove(sato));
  auto [indexed, held] = indexed_and_held_grams(path);
  EXPECT_EQ(indexed, held);
  EXPECT_FALSE(indexed.empty());
  // A search of one or two characters finds what the texts hold now, and nothing they held before.
  EXPECT_EQ(ids_of(store->list("本")), std::vector<std::int64_t>{yamada});
  EXPECT_EQ(ids_of(store->list("須賀")), std::vector<std::int64_t>{yamada});
  EXPECT_EQ(ids_of(store->list("HA")), std::vector<std::int64_t>{yamada});
  EXPECT_EQ(ids_of(store->list("山田")), std::vector<std::int64_t>{yamada});  // the client's
  EXPECT_EQ(ids_of(store->list("浜")), std::vector<std::int64_t>{});  // 横浜 and 浜松 are gone
  EXPECT_EQ(ids_of(store->list("松")), std::vector<std::int64_t>{});
  EXPECT_EQ(ids_of(store->list("邸H")), std::vector<std::int64_t>{});  // no such pair
}

TEST(Store, ASearchIsListedInPagesAsTheWholeListIs) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  for (int i = 1; i <= 130; ++i)
    store->create(named(i % 2 == 0 ? "山田邸 " + std::to_string(i) : "倉庫"));
  std::vector<std::int64_t> evens;
  for (std::int64_t id = 130; id > 0; id -= 2) evens.push_back(id);
  for (const char* query : {"田", "山田", "山田邸"}) {
    ListPage first = store->list(query);
    EXPECT_EQ(ids_of(first), std::vector<std::int64_t>(evens.begin(), evens.begin() + 50)) << query;
    ASSERT_TRUE(first.next) << query;
    ListPage second = store->list(query, first.next);
    EXPECT_EQ(ids_of(second), std::vector<std::int64_t>(evens.begin() + 50, evens.end())) << query;
    EXPECT_FALSE(second.next) << query;
  }
}

TEST(Store, MigratesTheFirstSchemaKeepingEveryRow) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  std::string error;
  ASSERT_TRUE(create_at_version(path, 1, error)) << error;
  // Version 1 held the rows as one JSON array in the estimate's record, a row's defaults omitted.
  run_sql(path,
          "INSERT INTO estimates (id, revision, name, client, site, date, notes, tax_rate, "
          "updated, rows) VALUES (7, 3, '山田邸', '山田工務店', '横浜', '2026-11-02', '', 10, "
          "'2026-11-02T09:00:00Z', '[{\"shape\":\"CONEFULL\",\"values\":[\"3000\",\"1200\",\"90\"],"
          "\"label\":\"北棟\",\"count\":2,\"unit_price\":3500},{\"shape\":\"CAPFULL\","
          "\"values\":[\"5000\",\"1000\",\"0.05\",\"90\"]}]'),"
          "(8, 1, 'empty', '', '', '', '', 5, '2026-11-03T09:00:00Z', '[]');");
  {
    auto store = open_store(path);
    std::optional<Estimate> migrated = store->find(7);
    ASSERT_TRUE(migrated);
    EXPECT_EQ(migrated->revision, 3);
    EXPECT_EQ(migrated->name, "山田邸");
    EXPECT_EQ(migrated->updated, "2026-11-02T09:00:00Z");
    ASSERT_EQ(migrated->rows.size(), 2u);
    EXPECT_EQ(migrated->rows[0].values, (std::vector<std::string>{"3000", "1200", "90"}));
    EXPECT_EQ(migrated->rows[0].label, "北棟");
    EXPECT_EQ(migrated->rows[0].count, 2);
    EXPECT_EQ(migrated->rows[0].unit_price, 3500);
    EXPECT_EQ(migrated->rows[1].shape, "CAPFULL");
    EXPECT_EQ(migrated->rows[1].count, 1);
    EXPECT_EQ(migrated->rows[1].unit_price, 0);
    EXPECT_TRUE(store->find(8)->rows.empty());
    std::vector<ListedEstimate> listed = store->list("").estimates;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, 8);  // the later change of the two
    Estimate edited = *migrated;
    ASSERT_EQ(store->save(edited, 3), Saved::saved);
    EXPECT_GT(store->create(Estimate{}).id, 8);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), kSchemaVersion);
  sqlite3_finalize(version);
  sqlite3_close(db);
  EXPECT_EQ(open_store(path)->find(7)->rows.size(), 2u);  // a second opening migrates nothing
}

// The figures as the store keeps them equal those computed afresh, field by field.
void expect_figures_of(const Figures& stored, const Estimate& estimate) {
  Figures computed = figures_of(estimate);
  ASSERT_EQ(stored.rows.size(), computed.rows.size()) << estimate.name;
  for (std::size_t i = 0; i < computed.rows.size(); ++i) {
    EXPECT_EQ(stored.rows[i].area, computed.rows[i].area) << estimate.name << " row " << i;
    EXPECT_EQ(stored.rows[i].amount, computed.rows[i].amount) << estimate.name << " row " << i;
    EXPECT_EQ(stored.rows[i].failed, computed.rows[i].failed) << estimate.name << " row " << i;
    EXPECT_EQ(stored.rows[i].error, computed.rows[i].error) << estimate.name << " row " << i;
    EXPECT_EQ(stored.rows[i].quantity, computed.rows[i].quantity) << estimate.name << " row " << i;
    auto takeoff = [](const RowFigures& row) {
      return row.takeoff ? takeoff_json(*row.takeoff) : nlohmann::json();
    };
    EXPECT_EQ(takeoff(stored.rows[i]), takeoff(computed.rows[i])) << estimate.name << " row " << i;
  }
  ASSERT_EQ(stored.trims.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(stored.trims[k].millimetres, computed.trims[k].millimetres) << estimate.name;
    EXPECT_EQ(stored.trims[k].amount, computed.trims[k].amount) << estimate.name;
  }
  ASSERT_EQ(stored.order.size(), computed.order.size()) << estimate.name;
  for (std::size_t k = 0; k < stored.order.size(); ++k) {
    EXPECT_EQ(stored.order[k].length_mm, computed.order[k].length_mm) << estimate.name;
    EXPECT_EQ(stored.order[k].count, computed.order[k].count) << estimate.name;
  }
  EXPECT_EQ(stored.subtotal, computed.subtotal) << estimate.name;
  EXPECT_EQ(stored.tax, computed.tax) << estimate.name;
  EXPECT_EQ(stored.total, computed.total) << estimate.name;
}

// The estimate of `id` with its figures as the store keeps them.
std::pair<Estimate, Figures> stored_with_figures(Store& store, std::int64_t id) {
  Figures figures;
  std::optional<Estimate> estimate = store.find(id, &figures);
  EXPECT_TRUE(estimate) << id;
  return {estimate.value_or(Estimate{}), figures};
}

TEST(Store, KeepsTheFiguresOfEveryShapeAsTheCalculationMakesThem) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  // Every worked example of each shape as an estimate of its own, priced, with a row that fails.
  for (const Shape* shape : all_shapes()) {
    Estimate estimate = named(shape->name);
    std::vector<std::string> areas;
    std::size_t area = 0;
    for (std::size_t c = 0; c < shape->columns.size(); ++c)
      if (std::string_view(shape->columns[c].unit) == "m2") area = c;
    for (const roof_test::RoofCase& c : roof_test::roof_cases()) {
      if (c.shape != shape->name) continue;
      estimate.rows.push_back({c.shape, c.typed, "", 3, 2345});
      areas.push_back(c.printed[area]);
    }
    ASSERT_FALSE(areas.empty()) << shape->name;
    estimate.rows.push_back({shape->name, {"0"}, "失敗", 1, 1000});
    Figures answered;
    Estimate created = store->create(estimate, &answered);
    auto [stored, figures] = stored_with_figures(*store, created.id);
    expect_figures_of(figures, estimate);
    expect_figures_of(answered, estimate);
    for (std::size_t i = 0; i < areas.size(); ++i) {
      // The area as the report prints it, or no amount for one printed as overflow fill.
      bool overflow = areas[i].find('*') != std::string::npos;
      EXPECT_EQ(figures.rows[i].area, overflow ? "" : areas[i]) << shape->name << " " << i;
      EXPECT_EQ(figures.rows[i].failed, overflow) << shape->name << " " << i;
    }
    EXPECT_TRUE(figures.rows.back().failed);
    EXPECT_EQ(figures.rows.back().error.value("error_column", 0), 1) << figures.rows.back().error;

    // A save stores the figures of what it saves.
    Estimate edited = stored;
    edited.rows.erase(edited.rows.begin());
    edited.tax_rate = 8;
    Figures saved;
    ASSERT_EQ(store->save(edited, 1, &saved), Saved::saved);
    expect_figures_of(saved, edited);
    expect_figures_of(stored_with_figures(*store, created.id).second, edited);
    EXPECT_EQ(store->list(shape->name).estimates.at(0).total, saved.total);
  }
}

TEST(Store, RefusesToStoreFiguresPastTheirBoundAndWritesNothing) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  // 1,000 roofs of 7.613 m2 at 100,000,000 yen a m2 are 761,300,000,000 yen: the total with 40 %
  // tax passes
  // 999,999,999,999 yen, with 30 % it does not.
  Estimate estimate = named("大");
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "", 1000, kMaxUnitPrice}};
  estimate.tax_rate = 40;
  EXPECT_THROW(store->create(estimate), FiguresTooLarge);
  EXPECT_TRUE(store->list("").estimates.empty());
  estimate.tax_rate = 30;
  Estimate created = store->create(estimate);
  EXPECT_EQ(store->list("").estimates.at(0).total, 761'300'000'000 + 228'390'000'000);
  Estimate edited = created;
  edited.tax_rate = 40;
  EXPECT_THROW(store->save(edited, 1), FiguresTooLarge);
  EXPECT_EQ(store->find(created.id)->revision, 1);
  EXPECT_EQ(store->find(created.id)->tax_rate, 30);
}

// Makes a store of schema `version` at `path` holding two estimates, one of two shapes and a row
// that fails, one with no rows, as that version wrote them.
void make_old_store(const std::string& path, int version) {
  std::string error;
  ASSERT_TRUE(create_at_version(path, version, error)) << error;
  if (version == 1) {
    // Version 1 held the rows as one JSON array in the estimate's record, a row's defaults
    // omitted.
    run_sql(path,
            "INSERT INTO estimates (id, revision, name, client, site, date, notes, tax_rate, "
            "updated, rows) VALUES (7, 3, '山田邸', '山田工務店', '横浜', '2026-11-02', '', 10, "
            "'2026-11-02T09:00:00Z', '[{\"shape\":\"CONEFULL\",\"values\":[\"3000\",\"1200\","
            "\"90\"],\"label\":\"北棟\",\"count\":2,\"unit_price\":3500},{\"shape\":\"CAPFULL\","
            "\"values\":[\"5000\",\"1000\",\"0.05\",\"90\"]},{\"shape\":\"CONEFULL\",\"values\":"
            "[\"1000\",\"100\",\"360\"],\"unit_price\":9999}]'),"
            "(8, 1, 'empty', '', '', '', '', 5, '2026-11-03T09:00:00Z', '[]');");
    return;
  }
  run_sql(path,
          "INSERT INTO estimates (id, revision, name, client, site, date, notes, tax_rate, "
          "updated, change) VALUES (7, 3, '山田邸', '山田工務店', '横浜', '2026-11-02', '', 10, "
          "'2026-11-02T09:00:00Z', 1), (8, 1, 'empty', '', '', '', '', 5, "
          "'2026-11-03T09:00:00Z', 2);"
          "INSERT INTO estimate_rows (estimate_id, position, shape, input_values, label, count, "
          "unit_price) VALUES "
          "(7, 0, 'CONEFULL', '[\"3000\",\"1200\",\"90\"]', '北棟', 2, 3500),"
          "(7, 1, 'CAPFULL', '[\"5000\",\"1000\",\"0.05\",\"90\"]', '', 1, 0),"
          "(7, 2, 'CONEFULL', '[\"1000\",\"100\",\"360\"]', '', 1, 9999);");
}

TEST(Store, MigratesEveryOlderSchemaStoringTheFiguresOfEveryEstimate) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE("schema " + std::to_string(version));
    TempFolder folder;
    std::string path = folder.file("estimates.sqlite");
    make_old_store(path, version);
    {
      auto store = open_store(path);
      EXPECT_EQ(store->figures_computed_at_opening(), 2);
      auto [migrated, figures] = stored_with_figures(*store, 7);
      ASSERT_EQ(migrated.rows.size(), 3u);
      EXPECT_EQ(migrated.rows[0].label, "北棟");
      EXPECT_EQ(migrated.rows[1].count, 1);
      expect_figures_of(figures, migrated);
      EXPECT_EQ(figures.rows[0].amount, 53291);  // 7.613 x 2 x 3500
      // The last price of each shape, as the rows were saved: the later cone's.
      std::vector<LastPrice> prices = store->last_prices();
      ASSERT_EQ(prices.size(), 1u);
      EXPECT_EQ(prices[0].shape, "CONEFULL");
      EXPECT_EQ(prices[0].pricing, Pricing::per_m2);
      EXPECT_EQ(prices[0].unit_price, 9999);
      // Priced by the area, as before, and taken off by the program's own settings.
      EXPECT_EQ(migrated.rows[0].pricing, Pricing::per_m2);
      EXPECT_FALSE(migrated.rows[0].takeoff.work_width);
      EXPECT_EQ(figures.rows[0].quantity, "7.613");
      ASSERT_TRUE(figures.rows[0].takeoff);
      EXPECT_EQ(figures.rows[0].takeoff->runs.at(0).count, 27);
      EXPECT_TRUE(figures.rows[2].failed);
      EXPECT_GT(figures.total, 53291);
      expect_figures_of(stored_with_figures(*store, 8).second, *store->find(8));
      ListPage listed = store->list("");
      EXPECT_EQ(ids_of(listed), (std::vector<std::int64_t>{8, 7}));
      EXPECT_EQ(listed.estimates[1].total, figures.total);
      EXPECT_EQ(ids_of(store->list("山田工")), std::vector<std::int64_t>{7});  // the index, filled
      // From schema 3 on the store writes the grams of a short search itself, and these estimates
      // were put in by SQL alone.
      if (version < 3) {
        EXPECT_EQ(ids_of(store->list("山田")), std::vector<std::int64_t>{7});
      }
      Estimate edited = migrated;
      ASSERT_EQ(store->save(edited, 3), Saved::saved);
      EXPECT_GT(store->create(Estimate{}).id, 8);
    }
    auto reopened = open_store(path);
    EXPECT_EQ(reopened->figures_computed_at_opening(), 0);  // a second opening computes nothing
    EXPECT_EQ(reopened->find(7)->rows.size(), 3u);
    reopened.reset();
    run_sql(path, "INSERT INTO estimates_text(estimates_text, rank) VALUES ('integrity-check', 1)");
  }
}

TEST(Store, FiguresOfAnotherVersionOfTheCalculationAreComputedAnewOnOpening) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  std::vector<Estimate> made;
  {
    auto store = open_store(path);
    for (int i = 0; i < 3; ++i) made.push_back(store->create(yamada()));
  }
  // Figures that another version made: numbers of their own, which a fresh computation must mend.
  run_sql(path,
          "UPDATE estimates SET total = 1, subtotal = 1, figures_version = figures_version + 1 "
          "WHERE id <> " +
              std::to_string(made[1].id) +
              "; UPDATE estimate_rows SET amount = 7, area = '1.000', error = NULL");
  {
    auto store = open_store(path);
    EXPECT_EQ(store->figures_computed_at_opening(), 2);
    for (std::int64_t id : {made[0].id, made[2].id}) {
      auto [estimate, figures] = stored_with_figures(*store, id);
      expect_figures_of(figures, estimate);
    }
    // The one whose version is this build's is read as it is stored: its figures are never
    // computed on reading.
    Figures kept = stored_with_figures(*store, made[1].id).second;
    EXPECT_EQ(kept.rows.at(0).amount, 7);
    EXPECT_EQ(kept.rows.at(0).area, "1.000");
  }
  EXPECT_EQ(open_store(path)->figures_computed_at_opening(), 0);
}

// The first version of the figures stored each row's error without its code: a store of it gets
// the codes at its opening, from the rows' own values.
TEST(Store, ErrorsStoredWithoutTheirCodeGetThemOnOpening) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  Estimate estimate = yamada();
  estimate.rows.push_back({"CONEFULL", {"1000", "100", "360"}, "", 1, 0});
  estimate.rows.push_back({"CONEFULL", {"3000", "abc", "90"}, "", 1, 0});
  std::int64_t id = open_store(path)->create(estimate).id;
  run_sql(path,
          "UPDATE estimates SET figures_version = 1; UPDATE estimate_rows SET error = "
          "json_remove(error, '$.code') WHERE error IS NOT NULL");
  auto store = open_store(path);
  EXPECT_EQ(store->figures_computed_at_opening(), 1);
  auto [stored, figures] = stored_with_figures(*store, id);
  ASSERT_EQ(figures.rows.size(), 4u);
  EXPECT_TRUE(figures.rows[0].error.is_null());
  EXPECT_EQ(figures.rows[2].error.value("code", ""), "h_too_low") << figures.rows[2].error;
  EXPECT_EQ(figures.rows[3].error.value("code", ""), "F6103") << figures.rows[3].error;
  EXPECT_EQ(figures.rows[3].error.value("error", ""), "H is not a number (F6103)");
}

// A store of several pages, closed, so that its file holds it all.
std::string whole_store(const std::string& path) {
  {
    auto store = open_store(path);
    // Forty estimates make the file longer than the 8192 bytes the test asks for, so that it can
    // be cut at 5096 or overwritten near 4096 and still differ from a whole one.
    for (int i = 0; i < 40; ++i) store->create(yamada());
  }
  return roof_test::file_bytes(path);
}

TEST(Store, RefusesAFileItCannotTakeAndLeavesItAsItWas) {
  TempFolder folder;
  std::string stored = whole_store(folder.file("model.sqlite"));
  ASSERT_GT(stored.size(), 8192u);
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* message;
  } cases[] = {
      {"newer.sqlite",
       [&](const std::string& path) {
         write_file(path, stored);
         run_sql(path, "PRAGMA user_version = 5");
       },
       "was written by a newer ROOFWEB (its schema version 5; this one reads up to 4)"},
      {"text.sqlite", [](const std::string& path) { write_file(path, "name,client\n山田,x\n"); },
       "is not a database"},
      {"cut.sqlite",
       [&](const std::string& path) { write_file(path, stored.substr(0, 4096 + 1000)); },
       "is a truncated database: 5096 bytes where its header counts"},
      {"header.sqlite", [&](const std::string& path) { write_file(path, stored.substr(0, 60)); },
       "is a truncated database: its header is cut short"},
      {"other.sqlite", [](const std::string& path) { run_sql(path, "CREATE TABLE t(x)"); },
       "is a database of another program"},
      {"damaged.sqlite",
       [&](const std::string& path) {
         std::string damaged = stored;
         for (std::size_t i = 4096 + 8; i < 4096 + 600; ++i) damaged[i] = '\xA5';
         write_file(path, damaged);
       },
       "is damaged"},
  };
  for (const Case& c : cases) {
    std::string path = folder.file(c.name);
    c.make(path);
    std::string before = roof_test::file_bytes(path);
    std::string error;
    EXPECT_EQ(Store::open(path, error), nullptr) << c.name;
    EXPECT_NE(error.find(path + " " + c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(roof_test::file_bytes(path), before) << c.name;
  }
}

// SQLite's own bound on the database's size gives the failure of a full disk: SQLITE_FULL.
TEST(Store, AFullDiskIsToldAsSuchAndWhatWasStoredBeforeStays) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  Estimate stored;
  {
    auto store = open_store(path);
    stored = store->create(yamada());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // No page beyond those it has: a change that needs one more finds the disk full.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
  Store store(db);
  Estimate large = yamada();
  large.notes = std::string(100000, 'n');
  Estimate edited = stored;
  edited.notes = large.notes;
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"a create", [&] { store.create(large); }},
      {"a save", [&] { store.save(edited, stored.revision); }},
  };
  for (const Case& c : cases) {
    try {
      c.change();
      ADD_FAILURE() << c.name << " was stored past the database's bound";
    } catch (const StoreError& failure) {
      EXPECT_TRUE(failure.full) << c.name << ": " << failure.what();
      EXPECT_NE(std::string(failure.what()).find("full"), std::string::npos) << failure.what();
    }
  }
  std::optional<Estimate> kept = store.find(stored.id);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->revision, stored.revision);
  expect_same_fields(*kept, stored);
  EXPECT_EQ(store.list("").estimates.size(), 1u);
  // A failure of another kind is no full disk.
  try {
    sqlite3_exec(db, "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DROP TABLE estimate_rows", nullptr, nullptr, nullptr);
    store.find(stored.id);
    ADD_FAILURE() << "rows were read from a table that is gone";
  } catch (const StoreError& failure) {
    EXPECT_FALSE(failure.full) << failure.what();
  }
}

Estimate dated(const std::string& date) {
  Estimate estimate;
  estimate.date = date;
  return estimate;
}

// The quote numbers of the estimates of `ids`, as stored.
std::vector<std::string> numbers_of(Store& store, const std::vector<std::int64_t>& ids) {
  std::vector<std::string> numbers;
  for (std::int64_t id : ids) numbers.push_back(store.find(id).value_or(Estimate{}).quote_number);
  return numbers;
}

TEST(Store, QuoteNumbersCountUpWithinTheYearOfTheDateAndAreNeverGivenTwice) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  std::vector<std::int64_t> ids;
  {
    auto store = open_store(path);
    for (const char* date : {"2030-01-05", "2030-12-31", "2031-01-01", "2030-06-30"})
      ids.push_back(store->create(dated(date)).id);
    EXPECT_EQ(numbers_of(*store, ids),
              (std::vector<std::string>{"2030-0001", "2030-0002", "2031-0001", "2030-0003"}));
    // One without a date is of this year; a number that the body gives is not taken.
    Estimate undated = dated("");
    undated.quote_number = "2030-0001";
    EXPECT_EQ(store->create(undated).quote_number, store->today().substr(0, 4) + "-0001");
    // A delete frees no number, nor does a save that moves the estimate to another year.
    ASSERT_TRUE(store->remove(ids[3]));
    Estimate moved = *store->find(ids[1]);
    moved.date = "2031-03-01";
    ASSERT_EQ(store->save(moved, 1), Saved::saved);
    EXPECT_EQ(moved.quote_number, "2030-0002");
    EXPECT_EQ(store->create(dated("2030-02-01")).quote_number, "2030-0004");
  }
  // Nor does a restart.
  auto store = open_store(path);
  EXPECT_EQ(store->create(dated("2030-03-01")).quote_number, "2030-0005");
  EXPECT_EQ(store->create(dated("2031-03-01")).quote_number, "2031-0002");
  // The list shows the number and finds by it, whole or by any part, long or short.
  ListPage found = store->list("2030-0001");
  ASSERT_EQ(ids_of(found), std::vector<std::int64_t>{ids[0]});
  EXPECT_EQ(found.estimates[0].quote_number, "2030-0001");
  EXPECT_EQ(ids_of(store->list("2031-0001")), std::vector<std::int64_t>{ids[2]});
  EXPECT_EQ(ids_of(store->list("0002")).size(), 2u);  // 2030-0002 and 2031-0002
  EXPECT_EQ(ids_of(store->list("1-0001")), std::vector<std::int64_t>{ids[2]});
  EXPECT_EQ(ids_of(store->list("2030-0003")), std::vector<std::int64_t>{});  // deleted
  EXPECT_EQ(ids_of(store->list("2032")), std::vector<std::int64_t>{});
  store.reset();
  // Whatever writes the file, a number stands once.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string twice =
      "UPDATE estimates SET quote_number = '2030-0001' WHERE id = " + std::to_string(ids[2]);
  EXPECT_EQ(sqlite3_exec(db, twice.c_str(), nullptr, nullptr, nullptr), SQLITE_CONSTRAINT);
  sqlite3_close(db);
}

TEST(Store, TwoCreatesAtOnceTakeTwoNumbers) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  constexpr int kEach = 40;
  std::vector<std::string> numbers[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&, t] {
      for (int i = 0; i < kEach; ++i)
        numbers[t].push_back(store->create(dated("2027-04-01")).quote_number);
    });
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> all = numbers[0];
  all.insert(all.end(), numbers[1].begin(), numbers[1].end());
  std::sort(all.begin(), all.end());
  std::vector<std::string> expected;
  for (int n = 1; n <= 2 * kEach; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "2027-%04d", n);
    expected.push_back(number);
  }
  EXPECT_EQ(all, expected);  // each once, none left out
}

// A store of the schema before the quote numbers gives each estimate one in the order of the ids,
// within the year of its date or, with none, of the day it was stored; the next ones follow them.
TEST(Store, TheMigrationNumbersEachOlderEstimateByItsYearInTheOrderOfItsId) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  std::string error;
  ASSERT_TRUE(create_at_version(path, 3, error)) << error;
  run_sql(path,
          "INSERT INTO estimates (id, revision, name, client, site, date, notes, tax_rate, "
          "updated, change) VALUES "
          "(3, 1, 'a', '', '', '2026-05-01', '', 10, '2026-05-01T01:00:00Z', 1),"
          "(5, 1, 'b', '', '', '2025-11-01', '', 10, '2026-05-02T01:00:00Z', 2),"
          "(9, 1, 'c', '', '', '', '', 10, '2025-06-01T03:00:00Z', 3),"
          "(12, 1, 'd', '', '', '2026-01-10', '', 10, '2026-05-03T01:00:00Z', 4)");
  auto store = open_store(path);
  EXPECT_EQ(numbers_of(*store, {3, 5, 9, 12}),
            (std::vector<std::string>{"2026-0001", "2025-0001", "2025-0002", "2026-0002"}));
  Estimate old = *store->find(9);
  EXPECT_EQ(old.honorific, "御中");
  EXPECT_EQ(old.valid_until, "");
  EXPECT_EQ(old.payment_terms, "");
  EXPECT_EQ(old.construction_period, "");
  EXPECT_EQ(store->create(dated("2025-12-01")).quote_number, "2025-0003");
  EXPECT_EQ(store->create(dated("2026-12-01")).quote_number, "2026-0003");
  // Found by their numbers, by the index of trigrams and by that of short searches alike.
  EXPECT_EQ(ids_of(store->list("2025-0002")), std::vector<std::int64_t>{9});
  EXPECT_EQ(ids_of(store->list("c")), std::vector<std::int64_t>{9});
  EXPECT_EQ(ids_of(store->list("6-")).size(), 3u);
  store.reset();
  auto [indexed, held] = indexed_and_held_grams(path);
  EXPECT_EQ(indexed, held);
  run_sql(path, "INSERT INTO estimates_text(estimates_text, rank) VALUES ('integrity-check', 1)");
}

TEST(Store, KeepsTheOfficesSettingsAndItsSealApart) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  Office office = roof_test::issuer();
  office.date_style = DateStyle::japanese;
  std::string seal = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, '\0') + "end";
  {
    auto store = open_store(path);
    Office none = store->office();
    EXPECT_EQ(none.company, "");
    EXPECT_EQ(none.date_style, DateStyle::western);
    EXPECT_EQ(none.seal, "");
    EXPECT_FALSE(store->remove_seal());
    store->save_office(office);
    store->save_seal(seal);
    office.seal = "not this";  // the settings' save never writes the seal
    store->save_office(office);
  }
  auto store = open_store(path);
  Office kept = store->office();
  EXPECT_EQ(kept.company, office.company);
  EXPECT_EQ(kept.address, office.address);
  EXPECT_EQ(kept.tel, office.tel);
  EXPECT_EQ(kept.fax, office.fax);
  EXPECT_EQ(kept.person, office.person);
  EXPECT_EQ(kept.registration, office.registration);
  EXPECT_EQ(kept.date_style, DateStyle::japanese);
  EXPECT_EQ(kept.seal, seal);  // every byte, the NULs too
  EXPECT_TRUE(store->remove_seal());
  EXPECT_EQ(store->office().seal, "");
  EXPECT_EQ(store->office().company, office.company);
  EXPECT_FALSE(store->remove_seal());
}

}  // namespace
}  // namespace roof::estimate
