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
#include "estimate/figures.h"
#include "estimate/office.h"

struct sqlite3;

namespace roof::estimate {

// The schema this store writes, and the one it reads up to.
inline constexpr int kSchemaVersion = 4;

// The most estimates of one page of the list.
inline constexpr std::size_t kPageSize = 50;

// A failure of the database after it was opened: the disk full, the file taken away.
struct StoreError : std::runtime_error {
  explicit StoreError(const std::string& what, bool disk_full = false)
      : std::runtime_error(what), full(disk_full) {}
  // No room for the change on the disk (SQLITE_FULL): nothing of it was stored, and what was
  // stored before stays.
  bool full;
};

// A create or save refused before anything was written: the estimate's figures pass kMaxYen.
struct FiguresTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A create or save refused before anything was written: its subtotal is below 0 yen.
struct FiguresBelowZero : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One page of the list, and the cursor of the page after it (none when this is the last).
struct ListPage {
  std::vector<ListedEstimate> estimates;
  std::optional<std::int64_t> next;
};

// The price an office last saved for roofs of `shape` priced by `pricing`.
struct LastPrice {
  std::string shape;
  Pricing pricing;
  std::int64_t unit_price;
};

// What a save of an edited estimate did.
enum class Saved { saved, conflict, missing };

// The store, safe to call from any thread: one call at a time.
class Store {
 public:
  // Opens the database at `path`, made when it is missing, migrated to kSchemaVersion, the figures
  // that another version of the calculation made computed anew; nullptr, with the reason in
  // `error`, for a file it refuses.
  static std::unique_ptr<Store> open(const std::string& path, std::string& error);
  ~Store();

  // How many estimates' figures the opening computed: those of an older schema, or of another
  // version of the calculation (kFiguresVersion).
  std::int64_t figures_computed_at_opening() const { return computed_at_opening_; }

  // At most kPageSize estimates whose name, client, site or quote number holds `query` (ASCII
  // letters in either case), newest change first: those changed before the cursor `after` when it
  // is given.
  ListPage list(std::string_view query, std::optional<std::int64_t> after = std::nullopt);
  // The estimate, and its figures as stored in `figures` when asked for (their `result`s empty).
  std::optional<Estimate> find(std::int64_t id, Figures* figures = nullptr);
  // The estimate's own fields alone, without its rows: what a save that gives every row starts
  // from.
  std::optional<Estimate> find_fields(std::int64_t id);
  // Stores a new estimate at revision 1, with its figures: the estimate as stored, with its id and
  // its quote number (the next of the year of its date, or of today when it has none; its own
  // `quote_number` is not read), and its figures in `figures` when asked for. FiguresTooLarge when
  // they pass kMaxYen, FiguresBelowZero when the subtotal is below 0.
  Estimate create(const Estimate& estimate, Figures* figures = nullptr);
  // Stores `estimate` over the one of its id when that one is still at `revision`, with its
  // figures; `estimate` then holds what was stored, and `figures` its figures when asked for. On a
  // conflict they hold the stored one and its stored figures instead. FiguresTooLarge when the
  // figures pass kMaxYen.
  Saved save(Estimate& estimate, std::int64_t revision, Figures* figures = nullptr);
  // False when there was no such estimate.
  bool remove(std::int64_t id);
  // The date of this machine's day, YYYY-MM-DD: a new estimate's date.
  std::string today();

  // The price last saved for each shape by each pricing: a roof's above 0 yen, the latest save's,
  // its last roof of the shape. What a new roof of the shape starts from.
  std::vector<LastPrice> last_prices();
  // The office's settings with its seal, as last saved (empty ones before).
  Office office();
  // Stores the settings of `office` but its seal, which stays as it is.
  void save_office(const Office& office);
  // Stores `png` as the office's seal, in place of any before; remove_seal takes it away, false
  // when there was none. Neither checks the bytes: seal_fault (office.h) does.
  void save_seal(std::string_view png);
  bool remove_seal();

  explicit Store(sqlite3* db) : db_(db) {}

 private:
  std::optional<Estimate> find_locked(std::int64_t id, Figures* figures = nullptr,
                                      bool with_rows = true);
  // The figures of `estimate`, as it is about to be written; FiguresTooLarge past the bound.
  static Figures figures_to_store(const Estimate& estimate);
  void write_rows(const Estimate& estimate, const Figures& figures);
  // Reads what the database sets when it writes an estimate, its revision and the time of its
  // change, into `estimate` (the rest of a written estimate is what was written), and indexes the
  // grams of its texts under its change.
  void write_stamp_and_grams(Estimate& estimate);
  void write_totals(std::int64_t id, const Figures& figures);
  // Takes the next quote number of the year of `date` (or of today, for ""), in the create's
  // transaction: "2027-0001".
  std::string next_quote_number(const std::string& date);
  // Computes and stores the figures of every estimate that the calculation of this build did not
  // make: how many.
  std::int64_t compute_old_figures();

  sqlite3* db_;
  std::mutex mutex_;
  std::int64_t computed_at_opening_ = 0;
};

// Makes a new database file at `path` with the schema of `version` (1 to kSchemaVersion), as that
// version made it: for the test of each migration. False, with the reason, when it cannot.
bool create_at_version(const std::string& path, int version, std::string& error);

}  // namespace roof::estimate
