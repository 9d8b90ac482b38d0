// An estimate (見積) as it is stored: the roofs of one job, each with its typed values and price.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roof::estimate {

// What a roof's unit price is of: its area (円/m²), its panels (円/枚) or their length (円/m).
enum class Pricing { per_m2, per_panel, per_metre };

// What a line of an estimate is: a priced roof, an item of the job typed as it is (足場, 撤去,
// 値引き, ...), or a heading over the lines after it (屋根工事).
enum class LineKind { roof, item, heading };

// The line kind's name as stored and sent: "roof", "item" or "heading".
inline const char* kind_name(LineKind kind) {
  constexpr const char* kNames[] = {"roof", "item", "heading"};
  return kNames[static_cast<int>(kind)];
}

// The line kind named `name`; none for another name.
inline std::optional<LineKind> kind_named(std::string_view name) {
  for (LineKind kind : {LineKind::roof, LineKind::item, LineKind::heading})
    if (name == kind_name(kind)) return kind;
  return std::nullopt;
}

// The pricing's name as stored and sent: "m2", "panel" or "metre".
inline const char* pricing_name(Pricing pricing) {
  constexpr const char* kNames[] = {"m2", "panel", "metre"};
  return kNames[static_cast<int>(pricing)];
}

// The pricing named `name`; none for another name.
inline std::optional<Pricing> pricing_named(std::string_view name) {
  for (Pricing pricing : {Pricing::per_m2, Pricing::per_panel, Pricing::per_metre})
    if (name == pricing_name(pricing)) return pricing;
  return std::nullopt;
}

// The takeoff's settings as a roof or an estimate names them, in mm; each one unnamed is the
// estimate's for a roof, and the program's own (the printed W, no allowance, a 10 mm step) for the
// estimate.
struct TakeoffChoices {
  std::optional<double> work_width, allowance_eaves, allowance_ridge, length_step;
};

// How a quote addresses its client after the name: 御中 for a company (the default), 様 for a
// person. In UTF-8 bytes, whatever the character set that a file including this one is compiled to.
inline constexpr const char* kHonorifics[] = {"\xE5\xBE\xA1\xE4\xB8\xAD", "\xE6\xA7\x98"};

// How long a new quote's prices stand unless it says otherwise: its date and these days after.
inline constexpr int kDaysAQuoteStands = 30;

// One line of an estimate: a priced roof with its shape and values as typed and what the office
// charges for it, an item, or a heading.
struct EstimateRow {
  std::string shape;                // ROOFCALC's name: "CONEFULL"; "" for an item or a heading
  std::vector<std::string> values;  // as typed, UTF-8, in prompt order
  std::string label;                // e.g. 北棟; an item's name (品名); the heading
  std::int64_t count = 1;
  // Yen per m2, per panel or per metre of panel, by `pricing`; an item's yen per its unit, below
  // 0 for a discount.
  std::int64_t unit_price = 0;
  Pricing pricing = Pricing::per_m2;
  TakeoffChoices takeoff = {};
  LineKind kind = LineKind::roof;
  // A roof priced by the m2 whose shape prints its area without and with the crown (strip): the
  // area with it (the last m2 column, S2) or without (the first, S1).
  bool crown = true;
  std::int64_t hundredths = 0;  // an item's quantity (数量), to two decimals
  std::string unit = {};        // an item's unit: m2, m, 枚, 式, 本, 箇所 or as typed
};

// Every stored field of an estimate; its figures (figures.h) are stored beside them.
struct Estimate {
  std::int64_t id = 0;
  std::int64_t revision = 0;
  std::string name, client, site, date, notes;
  std::int64_t tax_rate = 10;  // whole percent
  std::string updated;         // UTC, 2026-12-21T04:50:12Z
  std::vector<EstimateRow> rows;
  TakeoffChoices takeoff = {};  // for every roof that names none of its own
  // Yen per metre of each trim (役物) over all the roofs, in the order of Trim::Kind: eaves,
  // ridge, verge.
  std::array<std::int64_t, 3> trim_prices = {0, 0, 0};
  // The quote's own fields, as it is handed to the client: how the client is addressed after
  // its name, the last day the prices stand (YYYY-MM-DD, or ""), the terms of payment (支払条件)
  // and the time the work takes (工期).
  std::string honorific = kHonorifics[0];
  std::string valid_until = {}, payment_terms = {}, construction_period = {};
  // 見積番号, "2027-0001": given by the store when the estimate is first stored, per year of its
  // date, and never given again; "" until then.
  std::string quote_number = {};
};

// An estimate as the list shows it, read from its own record alone: never from its rows.
struct ListedEstimate {
  std::int64_t id = 0, revision = 0;
  std::string name, client, site, date, updated;
  std::int64_t total = 0;  // as stored with its figures
  std::string quote_number = {};
};

// The shapes of the estimate's rows, each once, in the order they first come: the exports' sheets.
inline std::vector<std::string> shapes_of(const Estimate& estimate) {
  std::vector<std::string> shapes;
  for (const EstimateRow& row : estimate.rows)
    if (std::find(shapes.begin(), shapes.end(), row.shape) == shapes.end())
      shapes.push_back(row.shape);
  return shapes;
}

// The bounds of the stored numbers, and of an estimate's rows.
inline constexpr std::int64_t kMaxCount = 1'000'000;
inline constexpr std::int64_t kMaxUnitPrice = 100'000'000;   // an item's as far below 0 too
inline constexpr std::int64_t kMaxHundredths = 100'000'000;  // an item's quantity: 1,000,000.00
inline constexpr std::int64_t kMaxTaxRate = 100;
inline constexpr std::size_t kMaxEstimateRows = 1'000;

// The bounds of the texts, in characters (code points): what the list shows, a workbook's cell
// holds (32,767) and a label beside a roof needs. A typed value is a number of the dialog's field
// of ten columns; a hundred leaves room for any way of writing one.
inline constexpr std::size_t kMaxNameCharacters = 200;  // the name, the client and the site
inline constexpr std::size_t kMaxLabelCharacters = 100;
inline constexpr std::size_t kMaxNotesCharacters = 4'000;
inline constexpr std::size_t kMaxValueCharacters = 100;
inline constexpr std::size_t kMaxUnitCharacters = 20;
// The quote's terms of payment and its time of work, each a line or two of the printed quote.
inline constexpr std::size_t kMaxTermsCharacters = 400;

// The number of characters (code points) of UTF-8 text.
inline std::size_t characters_of(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace roof::estimate
