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

// Version 3 keeps each estimate's figures with it, as the calculation of `figures_version` made
// them (0: none yet, so that the store computes them on opening), and indexes the name, client and
// site by their trigrams for the search of three characters or more. The index holds no text of its
// own, and its rowid is the estimate's change, so that it gives its finds newest first and stops at
// a page; its triggers keep it in step with the estimates in each change's transaction. The search
// of one or two characters, which trigrams cannot find, looks up estimate_grams: each character of
// the name, client and site and each pair of characters next to each other in one of them, ASCII
// letters folded (search_grams.h), keyed by the estimates' change too. The store writes it in each
// change's transaction, and fills it for the estimates of an older schema in this step's.
constexpr const char* kVersion3 = R"(
ALTER TABLE estimates ADD COLUMN subtotal INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimates ADD COLUMN tax INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimates ADD COLUMN total INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimates ADD COLUMN figures_version INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimate_rows ADD COLUMN area TEXT NOT NULL DEFAULT '';
ALTER TABLE estimate_rows ADD COLUMN amount INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimate_rows ADD COLUMN error TEXT;
DROP INDEX estimates_by_change;
CREATE UNIQUE INDEX estimates_by_change ON estimates(change);
CREATE VIRTUAL TABLE estimates_text USING fts5(
  name, client, site, content = 'estimates', content_rowid = 'change', tokenize = 'trigram');
INSERT INTO estimates_text(estimates_text) VALUES ('rebuild');
CREATE TRIGGER estimates_text_added AFTER INSERT ON estimates BEGIN
  INSERT INTO estimates_text(rowid, name, client, site)
    VALUES (new.change, new.name, new.client, new.site);
END;
CREATE TRIGGER estimates_text_removed AFTER DELETE ON estimates BEGIN
  INSERT INTO estimates_text(estimates_text, rowid, name, client, site)
    VALUES ('delete', old.change, old.name, old.client, old.site);
END;
CREATE TABLE estimate_grams(
  gram TEXT NOT NULL,
  change INTEGER NOT NULL,
  PRIMARY KEY (gram, change)) WITHOUT ROWID;
CREATE TRIGGER estimates_text_changed AFTER UPDATE OF name, client, site, change ON estimates BEGIN
  INSERT INTO estimates_text(estimates_text, rowid, name, client, site)
    VALUES ('delete', old.change, old.name, old.client, old.site);
  INSERT INTO estimates_text(rowid, name, client, site)
    VALUES (new.change, new.name, new.client, new.site);
END;
)";

// Version 4 prices a roof by its area, its panels or their metres, and keeps the takeoff's settings
// of each roof and of the estimate (NULL: not named), the estimate's prices of its trims by the
// metre, and with each row's figures the quantity its price is of and its takeoff (JSON, NULL for
// none). A row may be an item typed as it is (its quantity in hundredths and its unit) or a
// heading, and a roof priced by the m2 may take its area without the crown. Older estimates are
// roofs priced by their whole areas, as they were.
//
// It keeps too the quote's own fields of each estimate and its number (見積番号), "2027-0001": each
// year of the estimates' dates counts its numbers in quote_numbers, which the store takes the next
// one from in the create's transaction, so that a number is never given twice, even after a delete;
// the UNIQUE index holds to it whatever writes the file. An older estimate is given its number
// here, in the order of the ids within the year of its date (or of its change, when it has no
// date). The search finds an estimate by its number as by its name: the index of trigrams is made
// anew with the number among its columns (the store fills estimate_grams anew in this step). And
// the office's settings, one row of its own, with the seal's PNG bytes (NULL: none). And the price
// the office last saved for each shape and pricing, which a new roof of it starts from: kept by the
// store at each save, filled here from the estimates as they were saved.
constexpr const char* kVersion4 = R"(
ALTER TABLE estimates ADD COLUMN work_width REAL;
ALTER TABLE estimates ADD COLUMN allowance_eaves REAL;
ALTER TABLE estimates ADD COLUMN allowance_ridge REAL;
ALTER TABLE estimates ADD COLUMN length_step REAL;
ALTER TABLE estimates ADD COLUMN eaves_price INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimates ADD COLUMN ridge_price INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimates ADD COLUMN verge_price INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimate_rows ADD COLUMN pricing TEXT NOT NULL DEFAULT 'm2'
  CHECK (pricing IN ('m2', 'panel', 'metre'));
ALTER TABLE estimate_rows ADD COLUMN work_width REAL;
ALTER TABLE estimate_rows ADD COLUMN allowance_eaves REAL;
ALTER TABLE estimate_rows ADD COLUMN allowance_ridge REAL;
ALTER TABLE estimate_rows ADD COLUMN length_step REAL;
ALTER TABLE estimate_rows ADD COLUMN quantity TEXT NOT NULL DEFAULT '';
ALTER TABLE estimate_rows ADD COLUMN takeoff TEXT;
ALTER TABLE estimate_rows ADD COLUMN kind TEXT NOT NULL DEFAULT 'roof'
  CHECK (kind IN ('roof', 'item', 'heading'));
ALTER TABLE estimate_rows ADD COLUMN crown INTEGER NOT NULL DEFAULT 1;
ALTER TABLE estimate_rows ADD COLUMN hundredths INTEGER NOT NULL DEFAULT 0;
ALTER TABLE estimate_rows ADD COLUMN unit TEXT NOT NULL DEFAULT '';
ALTER TABLE estimates ADD COLUMN honorific TEXT NOT NULL DEFAULT '御中'
  CHECK (honorific IN ('御中', '様'));
ALTER TABLE estimates ADD COLUMN valid_until TEXT NOT NULL DEFAULT '';
ALTER TABLE estimates ADD COLUMN payment_terms TEXT NOT NULL DEFAULT '';
ALTER TABLE estimates ADD COLUMN construction_period TEXT NOT NULL DEFAULT '';
ALTER TABLE estimates ADD COLUMN quote_number TEXT NOT NULL DEFAULT '';
DROP TRIGGER estimates_text_added;
DROP TRIGGER estimates_text_removed;
DROP TRIGGER estimates_text_changed;
DROP TABLE estimates_text;
CREATE TABLE quote_numbers(
  year INTEGER PRIMARY KEY,
  last INTEGER NOT NULL);
CREATE TEMP TABLE numbered AS
  SELECT id, year, row_number() OVER (PARTITION BY year ORDER BY id) AS number
  FROM (SELECT id, CAST(substr(CASE WHEN date <> '' THEN date
                                    ELSE date(updated, 'localtime') END, 1, 4) AS INTEGER) AS year
        FROM estimates);
UPDATE estimates SET quote_number = printf('%04d-%04d', numbered.year, numbered.number)
  FROM numbered WHERE numbered.id = estimates.id;
INSERT INTO quote_numbers (year, last) SELECT year, max(number) FROM numbered GROUP BY year;
DROP TABLE numbered;
CREATE UNIQUE INDEX estimates_by_quote_number ON estimates(quote_number);
CREATE VIRTUAL TABLE estimates_text USING fts5(
  name, client, site, quote_number, content = 'estimates', content_rowid = 'change',
  tokenize = 'trigram');
INSERT INTO estimates_text(estimates_text) VALUES ('rebuild');
CREATE TRIGGER estimates_text_added AFTER INSERT ON estimates BEGIN
  INSERT INTO estimates_text(rowid, name, client, site, quote_number)
    VALUES (new.change, new.name, new.client, new.site, new.quote_number);
END;
CREATE TRIGGER estimates_text_removed AFTER DELETE ON estimates BEGIN
  INSERT INTO estimates_text(estimates_text, rowid, name, client, site, quote_number)
    VALUES ('delete', old.change, old.name, old.client, old.site, old.quote_number);
END;
CREATE TRIGGER estimates_text_changed
    AFTER UPDATE OF name, client, site, change, quote_number ON estimates BEGIN
  INSERT INTO estimates_text(estimates_text, rowid, name, client, site, quote_number)
    VALUES ('delete', old.change, old.name, old.client, old.site, old.quote_number);
  INSERT INTO estimates_text(rowid, name, client, site, quote_number)
    VALUES (new.change, new.name, new.client, new.site, new.quote_number);
END;
CREATE TABLE office(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  company TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  tel TEXT NOT NULL DEFAULT '',
  fax TEXT NOT NULL DEFAULT '',
  person TEXT NOT NULL DEFAULT '',
  registration TEXT NOT NULL DEFAULT '',
  date_style TEXT NOT NULL DEFAULT 'western' CHECK (date_style IN ('western', 'japanese')),
  seal BLOB);
INSERT INTO office (id) VALUES (1);
CREATE TABLE last_prices(
  shape TEXT NOT NULL,
  pricing TEXT NOT NULL,
  unit_price INTEGER NOT NULL,
  PRIMARY KEY (shape, pricing)) WITHOUT ROWID;
INSERT INTO last_prices (shape, pricing, unit_price)
  SELECT r.shape, 'm2', r.unit_price FROM estimate_rows AS r JOIN estimates AS e
    ON e.id = r.estimate_id WHERE r.unit_price > 0 ORDER BY e.change, r.position
  ON CONFLICT (shape, pricing) DO UPDATE SET unit_price = excluded.unit_price;
)";

constexpr const char* kSteps[] = {kVersion1, kVersion2, kVersion3, kVersion4};

}  // namespace

std::span<const char* const> schema_steps() {
  return kSteps;
}

}  // namespace roof::estimate
