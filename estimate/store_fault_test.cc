// Faults injected at every write of the store, as SQLite's own tests inject them: a VFS of the
// test's own over the default one fails the Nth write, sync, truncation or mapping of shared memory
// that a save, a create, a delete, an opening or the closing makes, for every N it reaches. After
// each, the call has answered an error (or stored what it answered), every estimate stored before
// is there whole, the database is intact, and the same store goes on serving.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "estimate/store.h"
#include "tests/temp_folder.h"

namespace roof::estimate {
namespace {

// Where the shim fails: the `at`th call it counts (0: none), and with `persistent` every call after
// it too; each with the I/O error of its kind, or with a full disk.
struct FaultPlan {
  int at = 0;
  bool persistent = false;
  bool full_disk = false;
  int calls = 0;          // counted since the plan was set
  bool injected = false;  // a call failed
};
FaultPlan plan;

// What a counted call answers before it reaches the file: SQLITE_OK, or the fault planned there.
int planned_fault(int io_error) {
  ++plan.calls;
  if (plan.at == 0 || plan.calls < plan.at || (plan.calls > plan.at && !plan.persistent))
    return SQLITE_OK;
  plan.injected = true;
  return plan.full_disk ? SQLITE_FULL : io_error;
}

// A file of the shim: the default VFS's own file, right behind it, takes every call.
struct ShimFile {
  sqlite3_file base;
};
sqlite3_file* real(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<ShimFile*>(file) + 1);
}
const sqlite3_io_methods& real_methods(sqlite3_file* file) {
  return *real(file)->pMethods;
}

// Version 3, as the files of the default VFSes of Linux and Windows are.
const sqlite3_io_methods kShimMethods = {
    3,
    [](sqlite3_file* f) { return real_methods(f).xClose(real(f)); },
    [](sqlite3_file* f, void* data, int size, sqlite3_int64 offset) {
      return real_methods(f).xRead(real(f), data, size, offset);
    },
    [](sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
      int fault = planned_fault(SQLITE_IOERR_WRITE);
      return fault ? fault : real_methods(f).xWrite(real(f), data, size, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
      int fault = planned_fault(SQLITE_IOERR_TRUNCATE);
      return fault ? fault : real_methods(f).xTruncate(real(f), size);
    },
    // A sync let through is answered at once: no power is cut here, and the tests should not wait
    // for the disk.
    [](sqlite3_file*, int) { return planned_fault(SQLITE_IOERR_FSYNC); },
    [](sqlite3_file* f, sqlite3_int64* size) { return real_methods(f).xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real_methods(f).xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real_methods(f).xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real_methods(f).xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
      return real_methods(f).xFileControl(real(f), op, arg);
    },
    [](sqlite3_file* f) { return real_methods(f).xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real_methods(f).xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** memory) {
      int fault = planned_fault(SQLITE_IOERR_SHMMAP);
      return fault ? fault : real_methods(f).xShmMap(real(f), region, size, extend, memory);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      return real_methods(f).xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { real_methods(f).xShmBarrier(real(f)); },
    [](sqlite3_file* f, int remove) { return real_methods(f).xShmUnmap(real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int size, void** data) {
      return real_methods(f).xFetch(real(f), offset, size, data);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* data) {
      return real_methods(f).xUnfetch(real(f), offset, data);
    },
};

sqlite3_vfs* default_vfs = nullptr;

// The default VFS but for its files, which are the shim's: its calls on paths, time and chance are
// the default's own, given the same settings.
sqlite3_vfs shim_over(sqlite3_vfs* vfs) {
  default_vfs = vfs;
  sqlite3_vfs shim = *vfs;
  shim.pNext = nullptr;
  shim.zName = "roof-fault-shim";
  shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + vfs->szOsFile;
  shim.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
    int status = default_vfs->xOpen(default_vfs, name, real(file), flags, out);
    file->pMethods = real(file)->pMethods != nullptr ? &kShimMethods : nullptr;
    return status;
  };
  return shim;
}

// The store's estimates, each whole, by id.
using State = std::map<std::int64_t, nlohmann::json>;

nlohmann::json whole(const Estimate& e) {
  nlohmann::json rows = nlohmann::json::array();
  for (const EstimateRow& r : e.rows)
    rows.push_back({r.shape, r.values, r.label, r.count, r.unit_price});
  return {{"id", e.id},         {"revision", e.revision}, {"name", e.name},
          {"client", e.client}, {"site", e.site},         {"date", e.date},
          {"notes", e.notes},   {"tax_rate", e.tax_rate}, {"updated", e.updated},
          {"rows", rows}};
}

// One answer of SQL on the database at `path`, read outside the store.
std::string answer_of(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string answer = "no answer";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    answer.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      if (text != nullptr) answer += std::string(reinterpret_cast<const char*>(text)) + " ";
    }
    if (!answer.empty()) answer.pop_back();
  }
  if (answer == "no answer") answer += ": " + std::string(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return answer;
}

std::unique_ptr<Store> open_store(const std::string& path) {
  std::string error;
  std::unique_ptr<Store> store = Store::open(path, error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// Every estimate as another opening of the store at `path` finds it.
State state_of(const std::string& path) {
  std::unique_ptr<Store> store = open_store(path);
  State state;
  if (store == nullptr) return state;
  std::istringstream ids(answer_of(path, "SELECT id FROM estimates"));
  for (std::int64_t id = 0; ids >> id;) state[id] = whole(*store->find(id));
  return state;
}

// Whether `got` is `want`, but for the times of the versions that `before` does not hold: those
// are the times the versions were made, in a run of their own.
bool same_state(State got, State want, const State& before) {
  for (State* state : {&got, &want})
    for (auto& [id, estimate] : *state) {
      auto old = before.find(id);
      if (old == before.end() || old->second.at("revision") != estimate.at("revision"))
        estimate.erase("updated");
    }
  return got == want;
}

std::string text_of(const State& state) {
  nlohmann::json all = nlohmann::json::array();
  for (const auto& [id, estimate] : state) all.push_back(estimate);
  return all.dump();
}

Estimate small_estimate(const char* name) {
  Estimate estimate;
  estimate.name = name;
  estimate.client = "Yamada Koumuten";
  estimate.date = "2026-12-21";
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "north", 2, 3500},
                   {"CAPFULL", {"5000", "1000", "0.05", "90"}, "south", 1, 0}};
  return estimate;
}

// Two estimates, the first saved once: ids 1 and 2.
void make_store(const std::string& path) {
  std::unique_ptr<Store> store = open_store(path);
  Estimate first = store->create(small_estimate("Tanaka house"));
  store->create(small_estimate("Sato warehouse"));
  first.notes = "scaffold extra";
  ASSERT_EQ(store->save(first, 1), Saved::saved);
}

// A store of the first schema, its rows one JSON array in each estimate's record.
void make_first_schema(const std::string& path) {
  std::string error;
  ASSERT_TRUE(create_at_version(path, 1, error)) << error;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "INSERT INTO estimates (id, revision, name, client, site, date, notes, "
                         "tax_rate, updated, rows) VALUES (7, 3, 'Tanaka', '', 'Yokohama', "
                         "'2026-11-02', '', 10, '2026-11-02T09:00:00Z', "
                         "'[{\"shape\":\"CONEFULL\",\"values\":[\"3000\",\"1200\",\"90\"],"
                         "\"label\":\"north\",\"count\":2,\"unit_price\":3500}]'),"
                         "(8, 1, 'empty', '', '', '', '', 5, '2026-11-03T09:00:00Z', '[]')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A call of the store that writes, on the store made by `make`, opened unless the call `opens` it,
// and then given its `warm_up` with no fault; it throws StoreError when it answers an error, which
// the closing cannot.
struct Operation {
  const char* name;
  void (*make)(const std::string& path);
  bool opens;
  void (*warm_up)(Store& store);
  bool answers_errors;
  std::function<void(const std::string& path, std::unique_ptr<Store>& store)> run;
};

void open_or_throw(const std::string& path, std::unique_ptr<Store>& store) {
  std::string error;
  store = Store::open(path, error);
  if (store != nullptr) return;
  EXPECT_NE(error, "");
  throw StoreError(error);
}

void make_nothing(const std::string&) {}

void save_once(Store& store) {
  Estimate edited = *store.find(2);
  edited.notes = "saved before the closing";
  EXPECT_EQ(store.save(edited, 1), Saved::saved);
}

const Operation kOperations[] = {
    {"save", make_store, false, nullptr, true,
     [](const std::string&, std::unique_ptr<Store>& store) {
       Estimate edited = *store->find(1);
       edited.name = "Tanaka house, east wing";
       edited.rows[1].count = 3;
       edited.rows.push_back({"CONEFULL", {"2000", "800", "45"}, "porch", 1, 1200});
       EXPECT_EQ(store->save(edited, 2), Saved::saved);
     }},
    {"create", make_store, false, nullptr, true,
     [](const std::string&, std::unique_ptr<Store>& store) {
       store->create(small_estimate("Suzuki office"));
     }},
    {"remove", make_store, false, nullptr, true,
     [](const std::string&, std::unique_ptr<Store>& store) { EXPECT_TRUE(store->remove(2)); }},
    {"migration", make_first_schema, true, nullptr, true, open_or_throw},
    {"new_store", make_nothing, true, nullptr, true, open_or_throw},
    // The closing writes the changes from the journal into the database file.
    {"close", make_store, false, save_once, false,
     [](const std::string&, std::unique_ptr<Store>& store) { store.reset(); }},
};

void PrintTo(const Operation& op, std::ostream* out) {
  *out << op.name;
}

class StoreFaults : public testing::TestWithParam<Operation> {
 protected:
  void SetUp() override {
    shim_ = shim_over(sqlite3_vfs_find(nullptr));
    ASSERT_EQ(sqlite3_vfs_register(&shim_, 1), SQLITE_OK);
  }
  void TearDown() override {
    plan = {};
    sqlite3_vfs_unregister(&shim_);
  }

  // A copy of the store the operation starts from, `name` in the test's folder.
  std::string start_copy(const std::string& name) {
    std::string path = folder_.file(name.c_str());
    if (std::filesystem::exists(start_)) std::filesystem::copy_file(start_, path);
    return path;
  }

  roof_test::TempFolder folder_{"estimate-faults-"};
  std::string start_ = folder_.file("start.sqlite");

 private:
  sqlite3_vfs shim_;
};

TEST_P(StoreFaults, EachWriteThatFailsIsAnErrorThatLosesNothing) {
  const Operation& op = GetParam();
  op.make(start_);
  ASSERT_FALSE(std::filesystem::exists(start_ + "-wal"));  // the store closed holds it all
  State before = state_of(start_copy("before.sqlite"));

  // The calls it makes with no fault, and what it stores.
  std::string counted = start_copy("counted.sqlite");
  std::unique_ptr<Store> store = op.opens ? nullptr : open_store(counted);
  if (op.warm_up) op.warm_up(*store);
  plan = {};
  op.run(counted, store);
  int calls = plan.calls;
  store.reset();
  State after = state_of(counted);
  ASSERT_GT(calls, 0) << "the " << op.name << " wrote nothing";

  int errors = 0;
  for (bool full_disk : {false, true})
    for (bool persistent : {false, true})
      for (int at = 1; at <= calls; ++at) {
        std::string trial = (full_disk ? "full-" : "io-") +
                            std::string(persistent ? "from-" : "at-") + std::to_string(at);
        SCOPED_TRACE(trial);
        std::string path = start_copy(trial + ".sqlite");
        store = op.opens ? nullptr : open_store(path);
        if (op.warm_up) op.warm_up(*store);
        plan = {.at = at, .persistent = persistent, .full_disk = full_disk};
        std::string error;
        try {
          op.run(path, store);
        } catch (const StoreError& failure) {
          error = failure.what();
        }
        bool injected = plan.injected;
        plan = {};
        EXPECT_TRUE(injected);
        errors += !error.empty();
        EXPECT_EQ(answer_of(path, "PRAGMA integrity_check"), "ok");

        // The same store serves the next call; a store left unopened is opened anew.
        if (store == nullptr) store = open_store(path);
        ASSERT_NE(store, nullptr);
        Estimate next;
        try {
          next = store->create(small_estimate("next"));
          next.notes = "saved after the fault";
          EXPECT_EQ(store->save(next, 1), Saved::saved);
        } catch (const StoreError& failure) {
          ADD_FAILURE() << "after the fault: " << failure.what();
        }
        store.reset();

        State got = state_of(path);
        if (next.id != 0) {
          EXPECT_EQ(got[next.id], whole(next));
          got.erase(next.id);
        }
        // What it answered as stored is stored, and what it answered as an error is not: a page
        // that tries again makes no second estimate.
        EXPECT_TRUE(same_state(got, error.empty() ? after : before, before))
            << error << ": " << text_of(got);
      }
  if (op.answers_errors) {
    EXPECT_GT(errors, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFaults, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace roof::estimate
