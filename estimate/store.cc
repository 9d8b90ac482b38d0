#include "estimate/store.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "estimate/schema.h"
#include "estimate/store_file.h"
#include "platform/owner_file.h"

namespace roof::estimate {
namespace {

// The failure that `db` last reported, told by `reason`.
StoreError failure_of(sqlite3* db, const std::string& reason) {
  return StoreError("the database: " + reason, (sqlite3_errcode(db) & 0xff) == SQLITE_FULL);
}

// A prepared statement, its parameters bound from 1, its columns read from 0.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text) {
    check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind(int index, std::int64_t number) {
    check(sqlite3_bind_int64(statement_, index, number));
    return *this;
  }
  // True while there is a row to read.
  bool step() {
    int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) return true;
    if (status != SQLITE_DONE) fail();
    return false;
  }
  std::string text(int column) {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         sqlite3_column_bytes(statement_, column));
  }
  std::int64_t number(int column) { return sqlite3_column_int64(statement_, column); }
  // Ready to run again, with parameters bound anew: one statement for many rows.
  Statement& reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return *this;
  }

 private:
  void check(int status) {
    if (status != SQLITE_OK) fail();
  }
  [[noreturn]] void fail() { throw failure_of(db_, sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return;
  std::string reason = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  throw failure_of(db, reason);
}

std::int64_t pragma_number(sqlite3* db, const char* sql) {
  Statement pragma(db, sql);
  return pragma.step() ? pragma.number(0) : 0;
}

// One transaction, rolled back unless committed: a change is stored whole or not at all.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { execute(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    execute(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// Runs the steps from `from` up to `to`, each in its transaction with the version it reaches.
void migrate(sqlite3* db, int from, int to) {
  for (int version = from; version < to; ++version) {
    Transaction transaction(db);
    execute(db, schema_steps()[version]);
    execute(db, ("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
    transaction.commit();
  }
}

// Why the open database `db` at `path` is not to be used as it is, or "".
std::string refusal_of_database(sqlite3* db, const std::string& path) {
  std::int64_t version = pragma_number(db, "PRAGMA user_version");
  std::int64_t application = pragma_number(db, "PRAGMA application_id");
  std::int64_t objects = pragma_number(db, "SELECT count(*) FROM sqlite_schema");
  if ((version == 0 && objects > 0) || (version > 0 && application != kApplicationId))
    return path + " is a database of another program, not of ROOFWEB's estimates";
  if (version > kSchemaVersion)
    return path + " was written by a newer ROOFWEB (its schema version " + std::to_string(version) +
           "; this one reads up to " + std::to_string(kSchemaVersion) + ")";
  Statement check(db, "PRAGMA quick_check");
  std::string verdict = check.step() ? check.text(0) : "no answer";
  if (verdict != "ok") return path + " is damaged: " + verdict;
  return {};
}

// Opens `path` for reading and writing, made when missing for the user alone; nullptr with the
// reason.
sqlite3* open_file(const std::string& path, std::string& error) {
  error = refusal_of_file(path);
  if (!error.empty()) return nullptr;
  // SQLite gives its journals the database's mode: kept to the owner, the three files are.
  platform::keep_to_owner(path, true);
  for (const char* journal : {"-wal", "-shm"}) platform::keep_to_owner(path + journal, false);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = path + " cannot be opened: " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // SQLite reads a file that it may not write rather than fail: every save would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = path + " cannot be written: this user may only read it (its permissions, an " +
            "immutable file or a read-only file system)";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

Estimate estimate_of(Statement& row) {
  Estimate estimate;
  estimate.id = row.number(0);
  estimate.revision = row.number(1);
  estimate.name = row.text(2);
  estimate.client = row.text(3);
  estimate.site = row.text(4);
  estimate.date = row.text(5);
  estimate.notes = row.text(6);
  estimate.tax_rate = row.number(7);
  estimate.updated = row.text(8);
  return estimate;
}

constexpr const char* kSelectRows =
    "SELECT shape, input_values, label, count, unit_price FROM estimate_rows "
    "WHERE estimate_id = ?1 ORDER BY position";

// Reads the estimate's rows through `rows`, a statement of kSelectRows.
void read_rows(Statement& rows, Estimate& estimate) {
  rows.reset().bind(1, estimate.id);
  while (rows.step()) {
    EstimateRow row;
    row.shape = rows.text(0);
    nlohmann::json values = nlohmann::json::parse(rows.text(1), nullptr, false);
    if (values.is_array())
      for (const auto& value : values)
        if (value.is_string()) row.values.push_back(value.get<std::string>());
    row.label = rows.text(2);
    row.count = rows.number(3);
    row.unit_price = rows.number(4);
    estimate.rows.push_back(std::move(row));
  }
}

constexpr const char* kSelectEstimate =
    "SELECT id, revision, name, client, site, date, notes, tax_rate, updated FROM estimates";

// Binds an estimate's own fields, its name to its tax rate, as ?1 to ?6: what create and save
// write.
Statement& bind_own_fields(Statement& statement, const Estimate& estimate) {
  return statement.bind(1, estimate.name)
      .bind(2, estimate.client)
      .bind(3, estimate.site)
      .bind(4, estimate.date)
      .bind(5, estimate.notes)
      .bind(6, estimate.tax_rate);
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string& error) {
  sqlite3* db = open_file(path, error);
  if (db == nullptr) return nullptr;
  auto store = std::make_unique<Store>(db);
  try {
    error = refusal_of_database(db, path);
    if (!error.empty()) return nullptr;
    // Power may fail too: a save is answered once it is on the disk.
    execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
    migrate(db, static_cast<int>(pragma_number(db, "PRAGMA user_version")), kSchemaVersion);
  } catch (const StoreError& failure) {
    error = path + ": " + failure.what();
    return nullptr;
  }
  return store;
}

Store::~Store() {
  sqlite3_close_v2(db_);
}

std::vector<Estimate> Store::list(std::string_view query) {
  std::lock_guard lock(mutex_);
  Statement found(db_, (std::string(kSelectEstimate) +
                        " WHERE ?1 = '' OR instr(lower(name), lower(?1)) > 0 OR "
                        "instr(lower(client), lower(?1)) > 0 OR instr(lower(site), lower(?1)) > 0 "
                        "ORDER BY change DESC")
                           .c_str());
  found.bind(1, query);
  std::vector<Estimate> estimates;
  while (found.step()) estimates.push_back(estimate_of(found));
  Statement rows(db_, kSelectRows);
  for (Estimate& estimate : estimates) read_rows(rows, estimate);
  return estimates;
}

std::optional<Estimate> Store::find(std::int64_t id) {
  std::lock_guard lock(mutex_);
  return find_locked(id);
}

std::optional<Estimate> Store::find_locked(std::int64_t id) {
  Statement found(db_, (std::string(kSelectEstimate) + " WHERE id = ?1").c_str());
  found.bind(1, id);
  if (!found.step()) return std::nullopt;
  Estimate estimate = estimate_of(found);
  Statement rows(db_, kSelectRows);
  read_rows(rows, estimate);
  return estimate;
}

void Store::write_rows(const Estimate& estimate) {
  Statement removed(db_, "DELETE FROM estimate_rows WHERE estimate_id = ?1");
  removed.bind(1, estimate.id).step();
  Statement added(db_,
                  "INSERT INTO estimate_rows (estimate_id, position, shape, input_values, label, "
                  "count, unit_price) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const EstimateRow& row = estimate.rows[i];
    added.reset()
        .bind(1, estimate.id)
        .bind(2, static_cast<std::int64_t>(i))
        .bind(3, row.shape)
        .bind(4, nlohmann::json(row.values).dump())
        .bind(5, row.label)
        .bind(6, row.count)
        .bind(7, row.unit_price)
        .step();
  }
}

Estimate Store::create(const Estimate& estimate) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement added(db_,
                  "INSERT INTO estimates (revision, name, client, site, date, notes, tax_rate, "
                  "updated, change) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, "
                  "strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), "
                  "(SELECT coalesce(max(change), 0) + 1 FROM estimates))");
  bind_own_fields(added, estimate).step();
  Estimate stored = estimate;
  stored.id = sqlite3_last_insert_rowid(db_);
  write_rows(stored);
  stored = *find_locked(stored.id);
  transaction.commit();
  return stored;
}

Saved Store::save(Estimate& estimate, std::int64_t revision) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  std::optional<Estimate> stored = find_locked(estimate.id);
  if (!stored) return Saved::missing;
  if (stored->revision != revision) {
    estimate = std::move(*stored);
    return Saved::conflict;
  }
  Statement changed(db_,
                    "UPDATE estimates SET revision = revision + 1, name = ?1, client = ?2, "
                    "site = ?3, date = ?4, notes = ?5, tax_rate = ?6, "
                    "updated = strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), "
                    "change = (SELECT max(change) + 1 FROM estimates) WHERE id = ?7");
  bind_own_fields(changed, estimate).bind(7, estimate.id).step();
  write_rows(estimate);
  estimate = *find_locked(estimate.id);
  transaction.commit();
  return Saved::saved;
}

bool Store::remove(std::int64_t id) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement removed(db_, "DELETE FROM estimates WHERE id = ?1");
  removed.bind(1, id).step();
  bool found = sqlite3_changes(db_) > 0;
  Statement rows(db_, "DELETE FROM estimate_rows WHERE estimate_id = ?1");
  rows.bind(1, id).step();
  transaction.commit();
  return found;
}

std::string Store::today() {
  std::lock_guard lock(mutex_);
  Statement day(db_, "SELECT date('now', 'localtime')");
  return day.step() ? day.text(0) : std::string();
}

bool create_at_version(const std::string& path, int version, std::string& error) {
  sqlite3* db = open_file(path, error);
  if (db == nullptr) return false;
  try {
    if (pragma_number(db, "SELECT count(*) FROM sqlite_schema") > 0)
      throw StoreError(path + " is not a new database");
    execute(db, "PRAGMA journal_mode = WAL");
    migrate(db, 0, version);
  } catch (const StoreError& failure) {
    error = failure.what();
    sqlite3_close(db);
    return false;
  }
  sqlite3_close(db);
  return true;
}

}  // namespace roof::estimate
