#include "estimate/schema.h"

namespace roof::estimate {
namespace {

// Version 1 kept an estimate's rows as one JSON array in its record.
constexpr const char* kVersion1 = R"(
CREATE TABLE estimates(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  revision INTEGER NOT NULL,
  name TEXT NOT NULL, client TEXT NOT NULL, site TEXT NOT NULL, date TEXT NOT NULL,
  notes TEXT NOT NULL, tax_rate INTEGER NOT NULL,
  updated TEXT NOT NULL,
  rows TEXT NOT NULL DEFAULT '[]');
PRAGMA application_id = 1380929350;
)";

// Version 2 gives each row a record of its own, its fields as columns that SQLite checks and that
// are written by bound parameters, and numbers the changes in the order they were made: the time of
// a change is kept to the second, and the list shows the latest first.
constexpr const char* kVersion2 = R"(
CREATE TABLE estimate_rows(
  estimate_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  shape TEXT NOT NULL,
  input_values TEXT NOT NULL,
  label TEXT NOT NULL,
  count INTEGER NOT NULL,
  unit_price INTEGER NOT NULL,
  PRIMARY KEY (estimate_id, position)) WITHOUT ROWID;
INSERT INTO estimate_rows
  SELECT e.id, r.key, json_extract(r.value, '$.shape'),
         coalesce(json_extract(r.value, '$.values'), '[]'),
         coalesce(json_extract(r.value, '$.label'), ''),
         coalesce(json_extract(r.value, '$.count'), 1),
         coalesce(json_extract(r.value, '$.unit_price'), 0)
  FROM estimates AS e, json_each(e.rows) AS r;
ALTER TABLE estimates DROP COLUMN rows;
ALTER TABLE estimates ADD COLUMN change INTEGER NOT NULL DEFAULT 0;
UPDATE estimates SET change = (SELECT count(*) FROM estimates AS o
                               WHERE (o.updated, o.id) <= (estimates.updated, estimates.id));
CREATE INDEX estimates_by_change ON estimates(change);
)";

constexpr const char* kSteps[] = {kVersion1, kVersion2};

}  // namespace

std::span<const char* const> schema_steps() {
  return kSteps;
}

}  // namespace roof::estimate
