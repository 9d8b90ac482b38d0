// The store on files of the test's own: estimates kept across reopening, edits that would overwrite
// another's change refused, the first schema migrated, and every file it must not take left as it
// was, byte for byte.
#include "estimate/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "tests/file_bytes.h"
#include "tests/temp_folder.h"

namespace roof::estimate {
namespace {

// A folder of the test's own.
struct TempFolder : roof_test::TempFolder {
  TempFolder() : roof_test::TempFolder("estimate-store-") {}
};

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a database as another program would, outside the store.
void run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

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
                   {"CAPFULL", {"5000", "1000", "0.05", "90"}, "南棟", 1, 0}};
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
  }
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
    ASSERT_EQ(store->save(edited, 1), Saved::saved);
    EXPECT_EQ(edited.revision, 2);
  }
  auto store = open_store(path);
  std::optional<Estimate> reopened = store->find(id);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->revision, 2);
  EXPECT_EQ(reopened->name, "山田邸 屋根（改）");
  ASSERT_EQ(reopened->rows.size(), 1u);
  EXPECT_EQ(reopened->rows[0].label, "南棟");
  EXPECT_EQ(reopened->rows[0].count, 4);
  expect_same_fields(*reopened, edited);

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
  Estimate mine = first, theirs = first;
  theirs.notes = "their change";
  ASSERT_EQ(store->save(theirs, 1), Saved::saved);
  mine.notes = "my change";
  EXPECT_EQ(store->save(mine, 1), Saved::conflict);
  EXPECT_EQ(mine.notes, "their change");  // the stored one, to be shown
  EXPECT_EQ(mine.revision, 2);
  EXPECT_EQ(store->find(first.id)->notes, "their change");
  Estimate gone = first;
  gone.id = first.id + 100;
  EXPECT_EQ(store->save(gone, 1), Saved::missing);
}

TEST(Store, ListsNewestChangeFirstAndSearchesNameClientAndSite) {
  TempFolder folder;
  auto store = open_store(folder.file("estimates.sqlite"));
  auto make = [&](const char* name, const char* client, const char* site) {
    Estimate estimate;
    estimate.name = name;
    estimate.client = client;
    estimate.site = site;
    return store->create(estimate);
  };
  Estimate a = make("Tanaka house", "", ""), b = make("倉庫", "Sato Kogyo", ""),
           c = make("100%_off", "", "横浜市");
  Estimate edited = a;
  ASSERT_EQ(store->save(edited, 1), Saved::saved);
  auto ids = [&](const char* query) {
    std::vector<std::int64_t> found;
    for (const Estimate& e : store->list(query)) found.push_back(e.id);
    return found;
  };
  // All within one second: the order of the changes decides.
  EXPECT_EQ(ids(""), (std::vector<std::int64_t>{a.id, c.id, b.id}));
  EXPECT_EQ(ids("TANAKA"), std::vector<std::int64_t>{a.id});
  EXPECT_EQ(ids("kogyo"), std::vector<std::int64_t>{b.id});
  EXPECT_EQ(ids("横浜"), std::vector<std::int64_t>{c.id});
  EXPECT_EQ(ids("%"), std::vector<std::int64_t>{c.id});
  EXPECT_EQ(ids("%_o"), std::vector<std::int64_t>{c.id});
  EXPECT_EQ(ids("a_house"), std::vector<std::int64_t>{});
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
    std::vector<Estimate> listed = store->list("");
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

// A store of several pages, closed, so that its file holds it all.
std::string whole_store(const std::string& path) {
  {
    auto store = open_store(path);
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
         run_sql(path, "PRAGMA user_version = 3");
       },
       "was written by a newer ROOFWEB (its schema version 3; this one reads up to 2)"},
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
  EXPECT_EQ(store.list("").size(), 1u);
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

}  // namespace
}  // namespace roof::estimate
