#include "estimate/store.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "estimate/arithmetic.h"
#include "estimate/estimate_json.h"
#include "estimate/schema.h"
#include "estimate/search_grams.h"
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
    // If this throws, the destructor does not run; nothing is lost, as SQLite leaves the statement
    // null when preparing fails.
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
  // A number that may be missing: NULL then.
  Statement& bind(int index, std::optional<double> number) {
    check(number ? sqlite3_bind_double(statement_, index, *number)
                 : sqlite3_bind_null(statement_, index));
    return *this;
  }
  // Bytes, as a BLOB.
  Statement& bind_blob(int index, std::string_view bytes) {
    check(sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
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
  // The column's text, valid until the statement steps or is reset.
  std::string_view text_view(int column) {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text == nullptr ? std::string_view()
                           : std::string_view(reinterpret_cast<const char*>(text),
                                              sqlite3_column_bytes(statement_, column));
  }
  std::int64_t number(int column) { return sqlite3_column_int64(statement_, column); }
  // The column's bytes, as a BLOB; "" for NULL.
  std::string blob(int column) {
    const void* bytes = sqlite3_column_blob(statement_, column);
    return bytes == nullptr ? std::string()
                            : std::string(static_cast<const char*>(bytes),
                                          sqlite3_column_bytes(statement_, column));
  }
  std::optional<double> real(int column) {
    if (is_null(column)) return std::nullopt;
    return sqlite3_column_double(statement_, column);
  }
  bool is_null(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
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
  // IMMEDIATE takes the write lock at the start, so what save reads before it writes cannot be
  // changed by another connection in between.
  explicit Transaction(sqlite3* db) : db_(db) { execute(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // The result is ignored: this may run while a StoreError unwinds, when a second throw would
    // end the program.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    execute(db_, "COMMIT");
    // Set only after COMMIT succeeded, so a failed commit is still rolled back.
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// The schema that keeps estimate_grams: its step fills it for the estimates it finds.
constexpr int kGramsVersion = 3;

// The texts of an estimate that the search looks in, and the change it is indexed under.
struct SearchedTexts {
  std::int64_t change = 0;
  std::string name, client, site, quote_number;
};

// Adds the grams of `texts` to estimate_grams, or removes them.
void index_grams(sqlite3* db, const SearchedTexts& texts, bool removed = false) {
  Statement write(db, removed ? "DELETE FROM estimate_grams WHERE gram = ?1 AND change = ?2"
                              : "INSERT INTO estimate_grams (gram, change) VALUES (?1, ?2)");
  for (const std::string& gram :
       grams_of({texts.name, texts.client, texts.site, texts.quote_number}))
    write.reset().bind(1, gram).bind(2, texts.change).step();
}

// The searched texts of an estimate as stored, read by `statement` from its column `first`
// on: change, name, client, site, quote number.
SearchedTexts searched_texts(Statement& statement, int first) {
  return {statement.number(first), statement.text(first + 1), statement.text(first + 2),
          statement.text(first + 3), statement.text(first + 4)};
}

// The schema that gives each estimate its quote number, which the search finds it by too.
constexpr int kQuoteNumberVersion = 4;

// Indexes the grams of every estimate anew: a store of a schema before estimate_grams, or before
// the quote numbers (which `version` has or not).
void index_every_estimate(sqlite3* db, int version) {
  execute(db, "DELETE FROM estimate_grams");
  Statement every(db, version >= kQuoteNumberVersion
                          ? "SELECT change, name, client, site, quote_number FROM estimates"
                          : "SELECT change, name, client, site, '' FROM estimates");
  while (every.step()) index_grams(db, searched_texts(every, 0));
}

// Runs the steps from `from` up to `to`, each in its transaction with the version it reaches.
void migrate(sqlite3* db, int from, int to) {
  for (int version = from; version < to; ++version) {
    Transaction transaction(db);
    execute(db, schema_steps()[version]);
    if (version + 1 == kGramsVersion || version + 1 == kQuoteNumberVersion)
      index_every_estimate(db, version + 1);
    execute(db, ("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
    transaction.commit();
  }
}

// Why the open database `db` at `path` is not to be used as it is, or "".
std::string refusal_of_database(sqlite3* db, const std::string& path) {
  std::int64_t version = pragma_number(db, "PRAGMA user_version");
  std::int64_t application = pragma_number(db, "PRAGMA application_id");
  std::int64_t objects = pragma_number(db, "SELECT count(*) FROM sqlite_schema");
  // Version 0 with no objects is a new, empty file and passes; version 0 with tables, or a later
  // version without the store's application id, does not.
  if ((version == 0 && objects > 0) || (version > 0 && application != kApplicationId))
    return path + " is a database of another program, not of ROOFWEB's estimates";
  if (version > kSchemaVersion)
    return path + " was written by a newer ROOFWEB (its schema version " + std::to_string(version) +
           "; this one reads up to " + std::to_string(kSchemaVersion) + ")";
  Statement check(db, "PRAGMA quick_check");
  // quick_check answers with the single row "ok" or with rows of problems, of which the first is
  // reported.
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

// The takeoff's settings in the four columns from `first`: work width, the two allowances, step.
TakeoffChoices choices_of(Statement& row, int first) {
  return {row.real(first), row.real(first + 1), row.real(first + 2), row.real(first + 3)};
}

// Binds `choices` to the four parameters from `first`.
Statement& bind_choices(Statement& statement, int first, const TakeoffChoices& choices) {
  return statement.bind(first, choices.work_width)
      .bind(first + 1, choices.allowance_eaves)
      .bind(first + 2, choices.allowance_ridge)
      .bind(first + 3, choices.length_step);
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
  estimate.takeoff = choices_of(row, 12);
  for (int kind = 0; kind < 3; ++kind) estimate.trim_prices[kind] = row.number(16 + kind);
  estimate.honorific = row.text(19);
  estimate.valid_until = row.text(20);
  estimate.payment_terms = row.text(21);
  estimate.construction_period = row.text(22);
  estimate.quote_number = row.text(23);
  return estimate;
}

constexpr const char* kSelectRows =
    "SELECT shape, input_values, label, count, unit_price, area, amount, error, pricing, "
    "work_width, allowance_eaves, allowance_ridge, length_step, quantity, takeoff, kind, crown, "
    "hundredths, unit FROM estimate_rows WHERE estimate_id = ?1 ORDER BY position";

// The library's reader of a whole document, taking the strings of a top-level array: a row's
// values as stored. What is not a string is passed over; a text that is not JSON holds none.
class ValuesReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit ValuesReader(std::vector<std::string>& values) : values_(values) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t& value) override {
    if (depth_ == 1 && in_array_) values_.push_back(std::move(value));
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(false); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return enter(true); }
  bool end_array() override { return --depth_, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    values_.clear();
    return false;
  }

 private:
  bool enter(bool array) {
    if (depth_++ == 0) in_array_ = array;
    return true;
  }

  std::vector<std::string>& values_;
  int depth_ = 0;
  bool in_array_ = false;
};

std::vector<std::string> values_of(std::string_view stored) {
  std::vector<std::string> values;
  ValuesReader reader(values);
  nlohmann::json::sax_parse(stored, &reader);
  return values;
}

// Reads the estimate's rows through `rows`, a statement of kSelectRows, and their stored figures
// into `figures` when asked for.
void read_rows(Statement& rows, Estimate& estimate, Figures* figures) {
  rows.reset().bind(1, estimate.id);
  while (rows.step()) {
    EstimateRow row;
    row.shape = rows.text(0);
    row.values = values_of(rows.text_view(1));
    row.label = rows.text(2);
    row.count = rows.number(3);
    row.unit_price = rows.number(4);
    row.pricing = pricing_named(rows.text_view(8)).value_or(Pricing::per_m2);
    row.takeoff = choices_of(rows, 9);
    row.kind = kind_named(rows.text_view(15)).value_or(LineKind::roof);
    row.crown = rows.number(16) != 0;
    row.hundredths = rows.number(17);
    row.unit = rows.text(18);
    estimate.rows.push_back(std::move(row));
    if (figures == nullptr) continue;
    RowFigures stored;
    stored.area = rows.text(5);
    stored.amount = rows.number(6);
    if (!rows.is_null(7)) stored.error = nlohmann::json::parse(rows.text_view(7), nullptr, false);
    stored.failed = !stored.error.is_null();
    stored.quantity = rows.text(13);
    if (!rows.is_null(14))
      stored.takeoff = takeoff_of_json(nlohmann::json::parse(rows.text_view(14), nullptr, false));
    figures->rows.push_back(std::move(stored));
  }
}

constexpr const char* kSelectEstimate =
    "SELECT id, revision, name, client, site, date, notes, tax_rate, updated, subtotal, tax, "
    "total, "
    "work_width, allowance_eaves, allowance_ridge, length_step, eaves_price, ridge_price, "
    "verge_price, honorific, valid_until, payment_terms, construction_period, quote_number "
    "FROM estimates";

void read_totals(Statement& row, Figures& figures) {
  figures.subtotal = row.number(9);
  figures.tax = row.number(10);
  figures.total = row.number(11);
}

// `text` as one FTS5 string: the search is the user's text, never the index's query syntax.
std::string fts_string(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + '"';
}

// The condition on the estimates `e` of a search for ?1, ASCII letters in either case.
constexpr const char* kHolds =
    " AND (instr(lower(e.name), lower(?1)) > 0 OR instr(lower(e.client), lower(?1)) > 0 OR "
    "instr(lower(e.site), lower(?1)) > 0 OR instr(e.quote_number, ?1) > 0)";

// How a search is looked for.
enum class Search {
  none,      // the whole list
  trigrams,  // three characters or more: in the index of trigrams
  grams,     // one or two: in estimate_grams
  scan,      // a text holding a NUL, which no index can take: in the estimates themselves
};

Search search_of(std::string_view query) {
  if (query.empty()) return Search::none;
  if (query.find('\0') != std::string_view::npos) return Search::scan;
  return characters_of(query) >= 3 ? Search::trigrams : Search::grams;
}

// The estimates changed before the cursor ?2 that hold the search ?1, newest first, one more than a
// page. The indexes give their finds in the order of the changes, so that a common text stops at a
// page; their finds are kept to those that hold the text as the estimates do (the index of trigrams
// folds more than ASCII letters).
std::string list_sql(Search search) {
  std::string cut = ", 1, " + std::to_string(kMaxNameCharacters) + ")";
  // An estimate kept before its texts were bounded is listed with them cut to the bound, so that
  // no page is larger than fifty of today's estimates; it is opened whole.
  std::string sql = "SELECT e.id, e.revision, substr(e.name" + cut + ", substr(e.client" + cut +
                    ", substr(e.site" + cut +
                    ", e.date, e.updated, e.total, e.change, e.quote_number ";
  std::string limit = " LIMIT " + std::to_string(kPageSize + 1);
  switch (search) {
    case Search::trigrams:
      return sql +
             "FROM estimates_text AS t JOIN estimates AS e ON e.change = t.rowid "
             "WHERE estimates_text MATCH ?3 AND t.rowid < ?2" +
             kHolds + " ORDER BY t.rowid DESC" + limit;
    case Search::grams:
      return sql +
             "FROM estimate_grams AS g JOIN estimates AS e ON e.change = g.change "
             "WHERE g.gram = ?3 AND g.change < ?2" +
             kHolds + " ORDER BY g.change DESC" + limit;
    case Search::scan:
      return sql + "FROM estimates AS e WHERE e.change < ?2" + kHolds + " ORDER BY e.change DESC" +
             limit;
    case Search::none:
      break;
  }
  return sql + "FROM estimates AS e WHERE e.change < ?2 ORDER BY e.change DESC" + limit;
}

// Binds the estimate's own fields that create and save write, all but its quote number, to the
// parameters 1 to 17.
Statement& bind_own_fields(Statement& statement, const Estimate& estimate) {
  statement.bind(1, estimate.name)
      .bind(2, estimate.client)
      .bind(3, estimate.site)
      .bind(4, estimate.date)
      .bind(5, estimate.notes)
      .bind(6, estimate.tax_rate);
  bind_choices(statement, 7, estimate.takeoff);
  for (int kind = 0; kind < 3; ++kind) statement.bind(11 + kind, estimate.trim_prices[kind]);
  return statement.bind(14, estimate.honorific)
      .bind(15, estimate.valid_until)
      .bind(16, estimate.payment_terms)
      .bind(17, estimate.construction_period);
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string& error) {
  sqlite3* db = open_file(path, error);
  if (db == nullptr) return nullptr;
  auto store = std::make_unique<Store>(db);
  try {
    error = refusal_of_database(db, path);
    if (!error.empty()) return nullptr;
    // Power may fail too: a save is answered once it is on the disk. A cache of 16 MiB, where
    // SQLite's own is 2 MiB, keeps the pages that the list, the search and the openings of a large
    // store come back to, well within the server's memory.
    execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -16384");
    migrate(db, static_cast<int>(pragma_number(db, "PRAGMA user_version")), kSchemaVersion);
    store->computed_at_opening_ = store->compute_old_figures();
  } catch (const StoreError& failure) {
    error = path + ": " + failure.what();
    return nullptr;
  }
  return store;
}

Store::~Store() {
  sqlite3_close_v2(db_);
}

ListPage Store::list(std::string_view query, std::optional<std::int64_t> after) {
  Search search = search_of(query);
  std::lock_guard lock(mutex_);
  Statement found(db_, list_sql(search).c_str());
  found.bind(1, query);
  found.bind(2, after.value_or(INT64_MAX));
  if (search == Search::trigrams) found.bind(3, fts_string(query));
  if (search == Search::grams) found.bind(3, folded(query));
  ListPage page;
  std::int64_t last_change = 0;
  while (found.step()) {
    if (page.estimates.size() == kPageSize) {
      page.next = last_change;
      break;
    }
    page.estimates.push_back({found.number(0), found.number(1), found.text(2), found.text(3),
                              found.text(4), found.text(5), found.text(6), found.number(7),
                              found.text(9)});
    last_change = found.number(8);
  }
  return page;
}

std::optional<Estimate> Store::find(std::int64_t id, Figures* figures) {
  std::lock_guard lock(mutex_);
  return find_locked(id, figures);
}

std::optional<Estimate> Store::find_fields(std::int64_t id) {
  std::lock_guard lock(mutex_);
  return find_locked(id, nullptr, false);
}

std::optional<Estimate> Store::find_locked(std::int64_t id, Figures* figures, bool with_rows) {
  Statement found(db_, (std::string(kSelectEstimate) + " WHERE id = ?1").c_str());
  found.bind(1, id);
  if (!found.step()) return std::nullopt;
  Estimate estimate = estimate_of(found);
  if (figures != nullptr) {
    *figures = {};
    read_totals(found, *figures);
  }
  if (!with_rows) return estimate;
  Statement rows(db_, kSelectRows);
  read_rows(rows, estimate, figures);
  // The trims and the order list, from the rows' stored takeoffs.
  if (figures != nullptr) add_up(estimate, *figures);
  return estimate;
}

void Store::write_stamp_and_grams(Estimate& estimate) {
  Statement stamp(db_,
                  "SELECT revision, updated, change, quote_number FROM estimates WHERE id = ?1");
  if (!stamp.bind(1, estimate.id).step())
    throw StoreError("the database: the estimate written is gone");
  estimate.revision = stamp.number(0);
  estimate.updated = stamp.text(1);
  estimate.quote_number = stamp.text(3);
  index_grams(db_, {stamp.number(2), estimate.name, estimate.client, estimate.site, stamp.text(3)});
}

Figures Store::figures_to_store(const Estimate& estimate) {
  Figures figures = figures_of(estimate, Results::not_kept);
  if (figures.too_large)
    throw FiguresTooLarge("the amounts pass " + yen_text(kMaxYen) +
                          " yen: an amount, the subtotal and the total are kept up to it");
  if (figures.below_zero)
    throw FiguresBelowZero("the lines add up to " + yen_text(figures.subtotal) +
                           " yen: the discounts must not pass the charges");
  return figures;
}

namespace {

// Keeps each roof's price above 0 as the last of its shape and pricing, the later rows over the
// earlier.
void write_last_prices(sqlite3* db, const Estimate& estimate) {
  Statement kept(db,
                 "INSERT INTO last_prices (shape, pricing, unit_price) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (shape, pricing) DO UPDATE SET unit_price = excluded.unit_price");
  for (const EstimateRow& row : estimate.rows)
    if (row.kind == LineKind::roof && row.unit_price > 0)
      kept.reset()
          .bind(1, row.shape)
          .bind(2, pricing_name(row.pricing))
          .bind(3, row.unit_price)
          .step();
}

}  // namespace

void Store::write_rows(const Estimate& estimate, const Figures& figures) {
  Statement removed(db_, "DELETE FROM estimate_rows WHERE estimate_id = ?1");
  removed.bind(1, estimate.id).step();
  Statement added(db_,
                  "INSERT INTO estimate_rows (estimate_id, position, shape, input_values, label, "
                  "count, unit_price, area, amount, error, pricing, work_width, allowance_eaves, "
                  "allowance_ridge, length_step, quantity, takeoff, kind, crown, hundredths, unit) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                  "?17, ?18, ?19, ?20, ?21)");
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const EstimateRow& row = estimate.rows[i];
    const RowFigures& row_figures = figures.rows[i];
    added.reset()
        .bind(1, estimate.id)
        .bind(2, static_cast<std::int64_t>(i))
        .bind(3, row.shape)
        .bind(4, nlohmann::json(row.values).dump())
        .bind(5, row.label)
        .bind(6, row.count)
        .bind(7, row.unit_price)
        .bind(8, row_figures.area)
        .bind(9, row_figures.amount);
    if (!row_figures.error.is_null()) added.bind(10, row_figures.error.dump());
    bind_choices(added.bind(11, pricing_name(row.pricing)), 12, row.takeoff)
        .bind(16, row_figures.quantity);
    if (row_figures.takeoff) added.bind(17, takeoff_json(*row_figures.takeoff).dump());
    added.bind(18, kind_name(row.kind))
        .bind(19, std::int64_t{row.crown})
        .bind(20, row.hundredths)
        .bind(21, row.unit)
        .step();
  }
}

void Store::write_totals(std::int64_t id, const Figures& figures) {
  Statement totals(db_,
                   "UPDATE estimates SET subtotal = ?1, tax = ?2, total = ?3, figures_version = ?4 "
                   "WHERE id = ?5");
  totals.bind(1, figures.subtotal)
      .bind(2, figures.tax)
      .bind(3, figures.total)
      .bind(4, kFiguresVersion)
      .bind(5, id)
      .step();
}

std::int64_t Store::compute_old_figures() {
  Transaction transaction(db_);
  std::vector<std::int64_t> ids;
  Statement old(db_, "SELECT id FROM estimates WHERE figures_version <> ?1");
  old.bind(1, kFiguresVersion);
  while (old.step()) ids.push_back(old.number(0));
  for (std::int64_t id : ids) {
    Estimate estimate = *find_locked(id);
    // An estimate kept before its bounds were what they are now keeps its figures, past them: it
    // is to be mended by the office, and its next save is refused until it is.
    Figures figures = figures_of(estimate, Results::not_kept);
    write_rows(estimate, figures);
    write_totals(id, figures);
  }
  transaction.commit();
  return static_cast<std::int64_t>(ids.size());
}

Estimate Store::create(const Estimate& estimate, Figures* figures) {
  std::lock_guard lock(mutex_);
  Figures computed = figures_to_store(estimate);
  Transaction transaction(db_);
  Statement added(db_,
                  "INSERT INTO estimates (revision, name, client, site, date, notes, tax_rate, "
                  "work_width, allowance_eaves, allowance_ridge, length_step, eaves_price, "
                  "ridge_price, verge_price, honorific, valid_until, payment_terms, "
                  "construction_period, quote_number, updated, change) "
                  "VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                  "?16, ?17, ?18, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), "
                  "(SELECT coalesce(max(change), 0) + 1 FROM estimates))");
  bind_own_fields(added, estimate).bind(18, next_quote_number(estimate.date)).step();
  Estimate stored = estimate;
  stored.id = sqlite3_last_insert_rowid(db_);
  write_rows(stored, computed);
  write_last_prices(db_, stored);
  write_totals(stored.id, computed);
  write_stamp_and_grams(stored);
  transaction.commit();
  if (figures != nullptr) *figures = std::move(computed);
  return stored;
}

Saved Store::save(Estimate& estimate, std::int64_t revision, Figures* figures) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement stamp(
      db_,
      "SELECT revision, change, name, client, site, quote_number FROM estimates WHERE id = ?1");
  if (!stamp.bind(1, estimate.id).step()) return Saved::missing;
  if (stamp.number(0) != revision) {
    estimate = *find_locked(estimate.id, figures);
    return Saved::conflict;
  }
  index_grams(db_, searched_texts(stamp, 1), true);
  Figures computed = figures_to_store(estimate);
  Statement changed(db_,
                    "UPDATE estimates SET revision = revision + 1, name = ?1, client = ?2, "
                    "site = ?3, date = ?4, notes = ?5, tax_rate = ?6, work_width = ?7, "
                    "allowance_eaves = ?8, allowance_ridge = ?9, length_step = ?10, "
                    "eaves_price = ?11, ridge_price = ?12, verge_price = ?13, honorific = ?14, "
                    "valid_until = ?15, payment_terms = ?16, construction_period = ?17, "
                    "updated = strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), "
                    "change = (SELECT max(change) + 1 FROM estimates) WHERE id = ?18");
  bind_own_fields(changed, estimate).bind(18, estimate.id).step();
  write_rows(estimate, computed);
  write_last_prices(db_, estimate);
  write_totals(estimate.id, computed);
  write_stamp_and_grams(estimate);
  transaction.commit();
  if (figures != nullptr) *figures = std::move(computed);
  return Saved::saved;
}

bool Store::remove(std::int64_t id) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement searched(
      db_, "SELECT change, name, client, site, quote_number FROM estimates WHERE id = ?1");
  bool found = searched.bind(1, id).step();
  if (found) index_grams(db_, searched_texts(searched, 0), true);
  Statement removed(db_, "DELETE FROM estimates WHERE id = ?1");
  removed.bind(1, id).step();
  Statement rows(db_, "DELETE FROM estimate_rows WHERE estimate_id = ?1");
  rows.bind(1, id).step();
  transaction.commit();
  return found;
}

std::string Store::next_quote_number(const std::string& date) {
  // The year of the estimate's date, or of this machine's day: that of the day it is stored.
  Statement next(db_,
                 "INSERT INTO quote_numbers (year, last) "
                 "VALUES (CAST(substr(CASE WHEN ?1 <> '' THEN ?1 ELSE date('now', 'localtime') "
                 "END, 1, 4) AS INTEGER), 1) "
                 "ON CONFLICT (year) DO UPDATE SET last = last + 1 "
                 "RETURNING printf('%04d-%04d', year, last)");
  if (!next.bind(1, date).step()) throw StoreError("the database: no quote number was given");
  return next.text(0);
}

std::vector<LastPrice> Store::last_prices() {
  std::lock_guard lock(mutex_);
  Statement read(db_, "SELECT shape, pricing, unit_price FROM last_prices ORDER BY shape, pricing");
  std::vector<LastPrice> prices;
  while (read.step())
    if (std::optional<Pricing> pricing = pricing_named(read.text_view(1)))
      prices.push_back({read.text(0), *pricing, read.number(2)});
  return prices;
}

Office Store::office() {
  std::lock_guard lock(mutex_);
  Statement read(db_,
                 "SELECT company, address, tel, fax, person, registration, date_style, seal "
                 "FROM office WHERE id = 1");
  Office office;
  if (!read.step()) return office;
  office.company = read.text(0);
  office.address = read.text(1);
  office.tel = read.text(2);
  office.fax = read.text(3);
  office.person = read.text(4);
  office.registration = read.text(5);
  office.date_style = date_style_named(read.text_view(6)).value_or(DateStyle::western);
  office.seal = read.blob(7);
  return office;
}

void Store::save_office(const Office& office) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement saved(db_,
                  "UPDATE office SET company = ?1, address = ?2, tel = ?3, fax = ?4, "
                  "person = ?5, registration = ?6, date_style = ?7 WHERE id = 1");
  saved.bind(1, office.company)
      .bind(2, office.address)
      .bind(3, office.tel)
      .bind(4, office.fax)
      .bind(5, office.person)
      .bind(6, office.registration)
      .bind(7, std::string_view(date_style_name(office.date_style)))
      .step();
  transaction.commit();
}

void Store::save_seal(std::string_view png) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement saved(db_, "UPDATE office SET seal = ?1 WHERE id = 1");
  saved.bind_blob(1, png).step();
  transaction.commit();
}

bool Store::remove_seal() {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement removed(db_, "UPDATE office SET seal = NULL WHERE id = 1 AND seal IS NOT NULL");
  removed.step();
  bool had_one = sqlite3_changes(db_) > 0;
  transaction.commit();
  return had_one;
}

std::string Store::today() {
  std::lock_guard lock(mutex_);
  Statement day(db_, "SELECT date('now', 'localtime')");
  return day.step() ? day.text(0) : std::string();
}

// There is no Store here to own the connection, so each way out closes it.
bool create_at_version(const std::string& path, int version, std::string& error) {
  sqlite3* db = open_file(path, error);
  if (db == nullptr) return false;
  try {
    // open_file also opens a file that exists; this keeps the steps off a database that already
    // has tables.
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
