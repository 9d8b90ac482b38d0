// The estimates of an office in one SQLite file: WAL mode, each change one transaction, the
// schema's version in PRAGMA user_version and migrated on opening. A file that this store cannot
// take as it is (another program's, a newer schema's, cut short or damaged) is refused, untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/estimate.h"

struct sqlite3;

namespace roof::estimate {

// The schema this store writes, and the one it reads up to.
inline constexpr int kSchemaVersion = 2;

// A failure of the database after it was opened: the disk full, the file taken away.
struct StoreError : std::runtime_error {
  explicit StoreError(const std::string& what, bool disk_full = false)
      : std::runtime_error(what), full(disk_full) {}
  // No room for the change on the disk (SQLITE_FULL): nothing of it was stored, and what was
  // stored before stays.
  bool full;
};

// What a save of an edited estimate did.
enum class Saved { saved, conflict, missing };

// The store, safe to call from any thread: one call at a time.
class Store {
 public:
  // Opens the database at `path`, made when it is missing, migrated to kSchemaVersion; nullptr,
  // with the reason in `error`, for a file it refuses.
  static std::unique_ptr<Store> open(const std::string& path, std::string& error);
  ~Store();

  // The estimates whose name, client or site holds `query` (ASCII letters in either case), newest
  // change first.
  std::vector<Estimate> list(std::string_view query);
  std::optional<Estimate> find(std::int64_t id);
  // Stores a new estimate at revision 1: the estimate as stored, with its id.
  Estimate create(const Estimate& estimate);
  // Stores `estimate` over the one of its id when that one is still at `revision`; `estimate`
  // then holds what was stored. On a conflict it holds the stored one instead.
  Saved save(Estimate& estimate, std::int64_t revision);
  // False when there was no such estimate.
  bool remove(std::int64_t id);
  // The date of this machine's day, YYYY-MM-DD: a new estimate's date.
  std::string today();

  explicit Store(sqlite3* db) : db_(db) {}

 private:
  std::optional<Estimate> find_locked(std::int64_t id);
  void write_rows(const Estimate& estimate);

  sqlite3* db_;
  std::mutex mutex_;
};

// Makes a new database file at `path` with the schema of `version` (1 to kSchemaVersion), as that
// version made it: for the test of each migration. False, with the reason, when it cannot.
bool create_at_version(const std::string& path, int version, std::string& error);

}  // namespace roof::estimate
