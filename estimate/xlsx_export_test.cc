// The workbook of an estimate read back cell by cell (unzip): its fields, the quote's and the
// issuer's, its dates as dates, its lines of every kind with their live formulas, which compute to
// its figures, the table's formats and print setup, its 発注リスト sheet of runs, order list and
// trims, whose formulas compute the API's figures and follow a changed setting, and each shape's
// sheet of ROOFCALC's columns; a row whose area overflows; texts kept as a spreadsheet reads them;
// and the texts that no cell holds whole, refused by name.
#include "estimate/xlsx_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "estimate/estimate_json.h"
#include "tests/estimate_lines.h"
#include "tests/estimate_texts.h"
#include "tests/temp_folder.h"
#include "tests/workbook_cells.h"
#include "tests/workbook_formulas.h"

namespace roof::estimate {
namespace {

using roof_test::Cell;

// The workbook of `estimate`, its parts read back.
struct ReadBack {
  roof_test::TempFolder folder{"xlsx-export-test-"};
  std::string book = folder.file("estimate.xlsx");
  std::string strings;

  explicit ReadBack(const Estimate& estimate, const Office& office = {}) {
    Workbook made = xlsx_export(estimate, figures_of(estimate), office);
    EXPECT_TRUE(made.bytes.has_value()) << made.refused;
    std::ofstream(book, std::ios::binary) << made.bytes.value_or("");
    strings = roof_test::part_of(book, "xl/sharedStrings.xml");
  }

  std::string part(const std::string& name) const { return roof_test::part_of(book, name); }
  // The cells of the sheet numbered `sheet` from 1.
  std::map<std::string, Cell> sheet(int sheet) const {
    return roof_test::cells_of(part("xl/worksheets/sheet" + std::to_string(sheet) + ".xml"),
                               strings);
  }
};

// The table's first line as a spreadsheet numbers its rows, under the fields and the table's head.
constexpr int kFirstLine = 12;

// The reference of the cell of `column` on the table's line `line` from 0: "H12".
std::string at(const char* column, std::size_t line) {
  return column + std::to_string(kFirstLine + line);
}

#define SKIP_WITHOUT_UNZIP() \
  if (!roof_test::can_unzip()) GTEST_SKIP() << "the unzip command does not run here"

// Two shapes and a row that fails, priced by hand: 7.613 x 1 x 3500 = 26645.5 -> 26646;
// 20.420 x 2 x 1001 = 40880.84 -> 40881; the failing row 0; tax 10 % of 67527 = 6752.7 -> 6752.
Estimate priced() {
  Estimate estimate;
  estimate.name = "山田邸, 屋根";
  estimate.client = "山田工務店";
  estimate.date = "2026-12-21";
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},
                   {"CAPFULL", {"5000", "1000", "0.05", "90"}, "南棟", 2, 1001},
                   {"CONEFULL", {"1000", "100", "360"}, "\"蔵\"", 1, 0}};
  return estimate;
}

TEST(XlsxExport, TheEstimatesSheetHoldsItsFieldsAndRowsWithLiveFormulas) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(priced());
  std::string workbook = book.part("xl/workbook.xml");
  EXPECT_NE(workbook.find("<sheet name=\"見積\" sheetId=\"1\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("<sheet name=\"発注リスト\" sheetId=\"2\""), std::string::npos);
  EXPECT_NE(workbook.find("<sheet name=\"CONEFULL\" sheetId=\"3\""), std::string::npos);
  EXPECT_NE(workbook.find("<sheet name=\"CAPFULL\" sheetId=\"4\""), std::string::npos);
  EXPECT_EQ(workbook.find("sheetId=\"5\""), std::string::npos);

  auto cells = book.sheet(1);
  // The shapes by their clean names, as the quote names them.
  const std::pair<const char*, const char*> texts[] = {
      {"A2", "見積"},
      {"B2", "山田邸, 屋根"},
      {"A3", "客先"},
      {"B3", "山田工務店 御中"},
      {"A5", "日付"},
      {"A9", "備考"},
      {"A11", "No"},
      {"B11", "名称"},
      {"C11", "形状"},
      {"D11", "数量"},
      {"E11", "単位"},
      {"F11", "棟数"},
      {"G11", "単価(円)"},
      {"H11", "金額(円)"},
      {"C12", "円錐屋根（完全円錐）"},
      {"C13", "ドーム屋根（半球面形）"},
      {"E12", "m2"},
      {"B15", "軒先"},
      {"B16", "棟"},
      {"B17", "ケラバ"},
      {"E17", "m"},
      {"G19", "小計"},
      {"E20", "税率(%)"},
      {"G20", "消費税"},
      {"G21", "合計"},
  };
  for (const auto& [reference, text] : texts) EXPECT_EQ(cells[reference].text, text) << reference;
  EXPECT_EQ(cells["B5"].value, "46377");  // 2026-12-21, a date
  struct Row {
    const char *no, *label, *area, *count, *price, *amount;
  } rows[] = {{"1", "北棟", "7.613", "1", "3500", "26646"},
              {"2", "南棟", "20.42", "2", "1001", "40881"},
              {"3", "\"蔵\"", "", "1", "0", "0"}};  // failed: no area, no amount
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(kFirstLine + i);
    EXPECT_EQ(cells["A" + n].value, rows[i].no) << n;
    EXPECT_EQ(cells["B" + n].text, rows[i].label) << n;
    EXPECT_EQ(cells["D" + n].value, rows[i].area) << n;
    EXPECT_EQ(cells["D" + n].formula, "") << n;  // priced by the area, as printed
    EXPECT_EQ(cells["F" + n].value, rows[i].count) << n;
    EXPECT_EQ(cells["G" + n].value, rows[i].price) << n;
    EXPECT_EQ(cells["H" + n].formula, "ROUND(D" + n + "*F" + n + "*G" + n + ",0)") << n;
    EXPECT_EQ(cells["H" + n].value, rows[i].amount) << n;
  }
  // The trims, unpriced, of the two roofs computed: their metres from the 発注リスト's totals.
  EXPECT_EQ(cells["D15"].value, "20.421");
  EXPECT_TRUE(cells["D15"].formula.starts_with("'発注リスト'!")) << cells["D15"].formula;
  EXPECT_EQ(cells["H15"].formula, "ROUND(D15*G15,0)");
  EXPECT_EQ(cells["H15"].value, "0");
  // A blank row before the sum, which its range takes in.
  EXPECT_EQ(cells.count("H18"), 0u);
  const std::tuple<const char*, const char*, const char*> figures[] = {
      {"H19", "SUM(H12:H18)", "67527"},
      {"F20", "", "10"},
      {"H20", "ROUNDDOWN(H19*F20/100,0)", "6752"},
      {"H21", "H19+H20", "74279"},
  };
  for (const auto& [reference, formula, value] : figures) {
    EXPECT_EQ(cells[reference].formula, formula) << reference;
    EXPECT_EQ(cells[reference].value, value) << reference;
  }
}

TEST(XlsxExport, EachShapesSheetHoldsRoofCalcsColumnsOfItsRows) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(priced());
  // CONEFULL: file, line, then R, R_value, ..., AREA, AREA_value (C to T), error_column, error.
  auto cone = book.sheet(3);
  EXPECT_EQ(cone["A1"].text, "file");
  EXPECT_EQ(cone["C1"].text, "R");
  EXPECT_EQ(cone["D1"].text, "R_value");
  EXPECT_EQ(cone["S1"].text, "AREA");
  EXPECT_EQ(cone["V1"].text, "error");
  // Each row on the line of its number in the estimate: the printed values as text, the full ones
  // as numbers.
  const std::map<std::string, std::string> computed = {
      {"A2", "1"}, {"B2", "1"}, {"D2", "3000"}, {"T2", "7.6130977"}};
  for (const auto& [reference, value] : computed) EXPECT_EQ(cone[reference].value, value);
  EXPECT_EQ(cone["C2"].text, "3000.000");
  EXPECT_EQ(cone["S2"].text, "7.613");
  EXPECT_EQ(cone["V2"].text, "");
  EXPECT_EQ(cone["B3"].value, "3");
  EXPECT_EQ(cone["C3"].text, "");
  EXPECT_EQ(cone["U3"].value, "2");
  EXPECT_EQ(cone["V3"].text, "H must exceed 0.1 R");
  EXPECT_EQ(cone.count("A4"), 0u);

  auto cap = book.sheet(4);
  EXPECT_EQ(cap["B2"].value, "2");
  EXPECT_EQ(cap["W2"].text, "20.420");  // AREA2
  EXPECT_EQ(cap["X2"].value, "20.420353");
}

// A roof priced by hand, 26646 as above, and one whose area prints as overflow fill.
Estimate overflowing() {
  Estimate estimate;
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},
                   {"CONEFULL", {"200000", "100000", "360"}, "大屋根", 1, 10}};
  return estimate;
}

TEST(XlsxExport, ARoofWhoseAreaPrintsAsOverflowFillHasNoAreaNorAmount) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(overflowing());
  auto cells = book.sheet(1);
  EXPECT_EQ(cells["B13"].text, "大屋根");
  EXPECT_EQ(cells["D13"].value, "");  // ruled, and empty
  EXPECT_EQ(cells["H13"].formula, "ROUND(D13*F13*G13,0)");
  EXPECT_EQ(cells["H13"].value, "0");
  EXPECT_EQ(cells["H18"].value, "26646");
  // Its shape's sheet holds ROOFCALC's row of it: computed, with no error.
  auto cone = book.sheet(3);
  EXPECT_EQ(cone["C3"].text, "200000.000");
  EXPECT_EQ(cone["S3"].text, "********");
  EXPECT_EQ(cone.count("V3"), 0u);
}

Estimate job() {
  return roof_test::takeoff_job();
}

// Whether `got` is `cached` as the file keeps it: to the last digit but one of the 16 it writes.
bool same_figure(double got, double cached) {
  return std::abs(got - cached) <= 1e-14 * std::max(1.0, std::abs(cached));
}

// What a spreadsheet shows is what ROOFWEB computed: each formula of the estimate's sheet and of
// the 発注リスト sheet, worked out from the cells it refers to, is the figure written as its value
// (the estimate's own).
TEST(XlsxExport, EachFormulaComputesToTheFigureItHolds) {
  SKIP_WITHOUT_UNZIP();
  struct Case {
    Estimate estimate;
    std::vector<std::string> sheets, formulas;  // the formulas' cells of 見積 in their names' order
  } cases[] = {
      {priced(),
       {"見積", "発注リスト", "CONEFULL", "CAPFULL"},
       {"D15", "D16", "D17", "H12", "H13", "H14", "H15", "H16", "H17", "H19", "H20", "H21"}},
      {overflowing(),
       {"見積", "発注リスト", "CONEFULL"},
       {"D14", "D15", "D16", "H12", "H13", "H14", "H15", "H16", "H18", "H19", "H20"}},
      // The panels and metres are formulas of the 発注リスト sheet too.
      {job(),
       {"見積", "発注リスト", "VLTFULL", "CONEFULL"},
       {"D12", "D13", "D15", "D16", "D17", "H12", "H13", "H14", "H15", "H16", "H17", "H19", "H20",
        "H21"}},
  };
  for (const Case& c : cases) {
    ReadBack book(c.estimate);
    roof_test::Workbook workbook = roof_test::read_workbook(book.book);
    EXPECT_EQ(workbook.names, c.sheets);
    EXPECT_EQ(workbook.sheets["CONEFULL"]["A2"].value, "1");  // each sheet's own cells
    std::vector<std::string> formulas;
    for (const char* sheet : {"見積", "発注リスト"})
      for (const auto& [reference, cell] : workbook.sheets[sheet]) {
        if (cell.formula.empty()) continue;
        if (sheet == std::string("見積")) formulas.push_back(reference);
        roof_test::Evaluation got = roof_test::evaluate(workbook, sheet, reference);
        EXPECT_EQ(got.error, "") << sheet << "!" << reference;
        EXPECT_TRUE(same_figure(got.value, std::stod(cell.value)))
            << sheet << "!" << reference << ": " << cell.formula << " is " << got.value
            << ", holding " << cell.value;
      }
    EXPECT_EQ(formulas, c.formulas);
  }
}

// The 発注リスト sheet of job(): each roof's runs in the takeoff's own figures and settings, the
// order list and the trims, laid out for a person to check.
TEST(XlsxExport, TheOrderSheetHoldsEachRoofsRunsTheOrderListAndTheTrims) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(job());
  auto cells = book.sheet(2);
  const std::pair<const char*, const char*> texts[] = {
      {"A1", "屋根ごとの板"}, {"C2", "部分"},         {"D2", "最大幅(mm)"}, {"E2", "働き幅(mm)"},
      {"F2", "枚数"},         {"K2", "板長(mm)"},     {"M2", "計枚数"},     {"N2", "材料(m2)"},
      {"B3", "倉庫"},         {"C3", "side 1"},       {"C4", "side 2"},     {"C5", "cone"},
      {"A8", "発注リスト"},   {"A9", "働き幅(mm)"},   {"D9", "総延長(m)"},  {"A13", "役物"},
      {"D14", "軒先(m)"},     {"I14", "ケラバ計(m)"}, {"B19", "計"},
  };
  for (const auto& [reference, text] : texts) EXPECT_EQ(cells[reference].text, text) << reference;
  // The vault's first run: 10 000 mm at its widest over 182 mm, 4482.825 mm up to the 10 mm step;
  // its second run takes the roof's settings and count from it.
  const std::tuple<const char*, const char*, const char*> run[] = {
      {"A3", "", "1"},
      {"D3", "", "10000"},
      {"E3", "", "182"},
      {"F3", "ROUNDUP(ROUND(D3*1000,0)/ROUND(E3*1000,0),0)", "55"},
      {"G3", "", "4482.825"},
      {"H3", "", "0"},
      {"J3", "", "10"},
      {"K3", "CEILING(ROUND((G3+H3+I3)*1000,0),ROUND(J3*1000,0))/1000", "4490"},
      {"L3", "'見積'!F12", "2"},
      {"M3", "F3*L3", "110"},
      {"N3", "F3*E3*K3/1000000", "44.9449"},  // 55 × 0.182 × 4.490 m
      {"E4", "E3", "182"},
      {"J4", "J3", "10"},
      {"L4", "L3", "2"},
      // The order list: each group's width and length are its first run's.
      {"A10", "E5", "180.5"},
      {"B10", "K5", "3240"},
      {"C10", "SUMIFS(M3:M7,E3:E7,A10,K3:K7,B10)", "54"},
      {"D10", "ROUNDUP(ROUND(C10*B10,3)/1000,3)", "174.96"},
      {"A11", "E3", "182"},
      {"C11", "SUMIFS(M3:M7,E3:E7,A11,K3:K7,B11)", "220"},
      // The trims: the cone's eaves as printed, up to the mm × its count, and the totals.
      {"D16", "", "4.712389"},
      {"G16", "ROUNDUP(D16,3)*C16", "4.713"},
      {"G19", "ROUND(SUM(G15:G18),3)", "49.426"},
      {"I19", "ROUND(SUM(I15:I18),3)", "48.79"},
  };
  for (const auto& [reference, formula, value] : run) {
    EXPECT_EQ(cells[reference].formula, formula) << reference;
    EXPECT_EQ(cells[reference].value, value) << reference;
  }
  EXPECT_EQ(cells.count("A12"), 0u);  // two groups only
}

// A run of the 発注リスト sheet: the sheet's row of it and its roof's row in the estimate.
struct RunPlace {
  int sheet_row;
  std::size_t roof, run;
};

// The evaluated figures of `workbook` are the API's of `estimate`: each roof's quantity, amount
// and runs, the trims, the order list and the totals.
void expect_the_apis_figures(const roof_test::Workbook& workbook, const Estimate& estimate,
                             const std::string& what) {
  nlohmann::json api = nlohmann::json::parse(estimate_json_text(estimate, figures_of(estimate)));
  auto value = [&](const char* sheet, const std::string& reference) {
    roof_test::Evaluation got = roof_test::evaluate(workbook, sheet, reference);
    EXPECT_EQ(got.error, "") << what << ": " << reference;
    return got.value;
  };
  const nlohmann::json& rows = api["rows"];
  std::vector<RunPlace> runs;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string n = std::to_string(kFirstLine + i);
    if (rows[i]["kind"] == "heading") {  // no quantity nor amount, which the sum skips
      const roof_test::Cell& amount = workbook.sheets.at("見積").at("H" + n);
      EXPECT_EQ(amount.value + amount.formula, "") << what << ": " << n;
      continue;
    }
    EXPECT_EQ(value("見積", "D" + n), std::stod(rows[i]["quantity"].get<std::string>()))
        << what << ": " << n;
    EXPECT_EQ(value("見積", "H" + n), rows[i]["amount"]) << what << ": " << n;
    for (std::size_t j = 0; !rows[i]["panels"].is_null() && j < rows[i]["panels"]["runs"].size();
         ++j)
      runs.push_back({static_cast<int>(3 + runs.size()), i, j});
  }
  for (const RunPlace& run : runs) {
    const nlohmann::json& expected = rows[run.roof]["panels"]["runs"][run.run];
    std::string n = std::to_string(run.sheet_row);
    EXPECT_EQ(value("発注リスト", "F" + n), expected["count"]) << what << ": run " << n;
    EXPECT_EQ(value("発注リスト", "K" + n), expected["length"]) << what << ": run " << n;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    std::string n = std::to_string(kFirstLine + rows.size() + k);
    const nlohmann::json& trim = api["trims"][k];
    EXPECT_EQ(value("見積", "D" + n), std::stod(trim["length"].get<std::string>()))
        << what << ": " << trim["kind"];
    EXPECT_EQ(value("見積", "H" + n), trim["amount"]) << what << ": " << trim["kind"];
  }
  // The order list, two lines below the runs and the blank row after them.
  const nlohmann::json& order = api["order_list"];
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::string n = std::to_string(3 + runs.size() + 3 + k);
    EXPECT_EQ(value("発注リスト", "A" + n), order[k]["work_width"]) << what << ": order " << n;
    EXPECT_EQ(value("発注リスト", "B" + n), order[k]["length"]) << what << ": order " << n;
    EXPECT_EQ(value("発注リスト", "C" + n), order[k]["count"]) << what << ": order " << n;
    EXPECT_EQ(value("発注リスト", "D" + n), std::stod(order[k]["total_length"].get<std::string>()))
        << what << ": order " << n;
  }
  // The totals after the trims and a blank row.
  std::size_t sum = kFirstLine + rows.size() + 4;
  EXPECT_EQ(value("見積", "H" + std::to_string(sum)), api["subtotal"]) << what;
  EXPECT_EQ(value("見積", "H" + std::to_string(sum + 1)), api["tax"]) << what;
  EXPECT_EQ(value("見積", "H" + std::to_string(sum + 2)), api["total"]) << what;
}

// The workbook computes what the API does, and goes on doing so when a roof's work width,
// allowance or count is changed in it: each change made in the read-back cells is the estimate
// with that setting on the roof.
TEST(XlsxExport, TheWorkbookComputesTheApisFiguresAndFollowsAChangedSetting) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(job());
  const roof_test::Workbook workbook = roof_test::read_workbook(book.book);
  expect_the_apis_figures(workbook, job(), "as written");
  struct Case {
    const char *sheet, *reference, *value;
    void (*change)(Estimate&);
  } cases[] = {
      // The vault's 10 000 mm over 455 is 22 panels a side: 44 × 2 × 1500, and 88 in the list.
      {"発注リスト", "E3", "455", [](Estimate& e) { e.rows[0].takeoff.work_width = 455; }},
      // 4482.825 + 50 is 4540 mm at the 10 mm step: the vault's group is of a new length.
      {"発注リスト", "H3", "50", [](Estimate& e) { e.rows[0].takeoff.allowance_eaves = 50; }},
      // On the whole: 10 000 mm is 50 panels of 200 mm, and 4482.825 + 7.175 is on the step,
      // 4490 mm: no panel nor step more through floating point.
      {"発注リスト", "E3", "200", [](Estimate& e) { e.rows[0].takeoff.work_width = 200; }},
      {"発注リスト", "H3", "7.175", [](Estimate& e) { e.rows[0].takeoff.allowance_eaves = 7.175; }},
      // Three vaults: their panels and trims in the order list and the trims' lines too.
      {"見積", "F12", "3", [](Estimate& e) { e.rows[0].count = 3; }},
  };
  for (const Case& c : cases) {
    roof_test::Workbook changed = workbook;
    changed.sheets[c.sheet][c.reference].value = c.value;
    Estimate estimate = job();
    c.change(estimate);
    expect_the_apis_figures(changed, estimate, std::string(c.sheet) + "!" + c.reference);
  }
}

using roof_test::every_kind_of_line;

TEST(XlsxExport, EachKindOfLineIsWrittenInItsOrderAndComputesToTheApisFigures) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(every_kind_of_line());
  auto cells = book.sheet(1);
  std::string styles = book.part("xl/styles.xml");
  // A heading: its text alone, bold, ruled as the table is.
  for (std::size_t line : {0u, 3u}) {
    EXPECT_EQ(cells[at("A", line)].value, "") << line;
    EXPECT_TRUE(roof_test::style_of(styles, cells[at("B", line)].style).bold) << line;
    for (const char* column : {"C", "D", "E", "F", "G", "H"})
      EXPECT_EQ(cells[at(column, line)].value, "") << column << line;
  }
  EXPECT_EQ(cells[at("B", 0)].text, "屋根工事, 板金");
  EXPECT_EQ(cells[at("B", 3)].text, "仮設工事");
  EXPECT_FALSE(roof_test::style_of(styles, cells[at("B", 1)].style).bold);
  // The roofs, numbered by their places; the cap by its area without the crown, which it says.
  EXPECT_EQ(cells[at("A", 1)].value, "2");
  EXPECT_EQ(cells[at("C", 1)].text, "円錐屋根（完全円錐）");
  EXPECT_EQ(cells[at("C", 2)].text, "ドーム屋根（半球面形）（頂部を除く）");
  EXPECT_EQ(cells[at("D", 2)].value, "20.089");
  EXPECT_EQ(cells[at("H", 2)].value, "40218");
  // The items: their own quantities and units, no shape nor count, amount =ROUND(D*G,0).
  struct Item {
    std::size_t line;
    const char *no, *label, *quantity, *unit, *price, *amount;
  } items[] = {{4, "5", "足場", "12.5", "m2", "1250", "15625"},
               {5, "6", "運搬", "0.25", "式", "1002", "251"},
               {6, "7", "値引き", "0.5", "式, 一括", "-1001", "-501"}};
  for (const Item& item : items) {
    EXPECT_EQ(cells[at("A", item.line)].value, item.no) << item.label;
    EXPECT_EQ(cells[at("B", item.line)].text, item.label);
    EXPECT_EQ(cells[at("C", item.line)].text, "") << item.label;
    EXPECT_EQ(cells[at("D", item.line)].value, item.quantity) << item.label;
    EXPECT_EQ(cells[at("E", item.line)].text, item.unit) << item.label;
    EXPECT_EQ(cells[at("F", item.line)].value, "") << item.label;
    EXPECT_EQ(cells[at("G", item.line)].value, item.price) << item.label;
    EXPECT_EQ(cells[at("H", item.line)].formula,
              "ROUND(" + at("D", item.line) + "*" + at("G", item.line) + ",0)");
    EXPECT_EQ(cells[at("H", item.line)].value, item.amount) << item.label;
  }
  // The sum over every line, the discount's too: 82239.
  EXPECT_EQ(cells[at("H", 11)].formula, "SUM(H12:" + at("H", 10) + ")");
  EXPECT_EQ(cells[at("H", 11)].value, "82239");
  EXPECT_EQ(cells[at("H", 13)].value, "90462");
  // Worked out from the cells, every figure is the API's; a changed quantity of the discount too.
  roof_test::Workbook workbook = roof_test::read_workbook(book.book);
  expect_the_apis_figures(workbook, every_kind_of_line(), "as written");
  workbook.sheets["見積"][at("D", 6)].value = "3";
  Estimate more = every_kind_of_line();
  more.rows[6].hundredths = 300;  // 3 × -1001: 82239 + 501 - 3003 = 79737
  expect_the_apis_figures(workbook, more, "a larger discount");
  EXPECT_EQ(roof_test::evaluate(workbook, "見積", at("H", 11)).value, 79737);
}

// The quote's own fields under the estimate's, and the issuer's beside them.
Estimate quoted() {
  Estimate estimate = priced();
  estimate.quote_number = "2027-0001";
  estimate.honorific = kHonorifics[1];
  estimate.site = "横浜市中区";
  estimate.date = "2027-01-02";
  estimate.valid_until = "2027-02-01";
  estimate.payment_terms = "月末締め翌月末払い";
  estimate.construction_period = "着工後 約10日";
  estimate.notes = "足場を含む";
  return estimate;
}

Office issuer() {
  return roof_test::issuer();
}

TEST(XlsxExport, TheQuotesFieldsTheIssuerAndItsDatesAsDates) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(quoted(), issuer());
  auto cells = book.sheet(1);
  const std::pair<const char*, const char*> texts[] = {
      {"A1", "見積番号"},
      {"B1", "2027-0001"},
      {"A3", "客先"},
      {"B3", "山田工務店 様"},
      {"A4", "現場"},
      {"B4", "横浜市中区"},
      {"A6", "有効期限"},
      {"A7", "支払条件"},
      {"B7", "月末締め翌月末払い"},
      {"A8", "工期"},
      {"B8", "着工後 約10日"},
      {"B9", "足場を含む"},
      {"F1", "会社名"},
      {"G1", "山田板金工業株式会社"},
      {"F2", "住所"},
      {"G2", "神奈川県横浜市中区1-2-3"},
      {"F3", "TEL"},
      {"G3", "045-000-0000"},
      {"F4", "FAX"},
      {"G4", "045-000-0001"},
      {"F5", "担当者"},
      {"G5", "山田 太郎"},
      {"F6", "登録番号"},
      {"G6", "T7000012050002"},
  };
  for (const auto& [reference, text] : texts) EXPECT_EQ(cells[reference].text, text) << reference;
  // The dates as a spreadsheet's serial numbers of days, shown in the office's style.
  EXPECT_EQ(cells["B5"].value, "46389");
  EXPECT_EQ(cells["B6"].value, "46419");
  std::string styles = book.part("xl/styles.xml");
  EXPECT_EQ(roof_test::style_of(styles, cells["B5"].style).number_format,
            "yyyy\"年\"m\"月\"d\"日\"");
  Office japanese = issuer();
  japanese.date_style = DateStyle::japanese;
  ReadBack reiwa(quoted(), japanese);
  EXPECT_EQ(
      roof_test::style_of(reiwa.part("xl/styles.xml"), reiwa.sheet(1)["B6"].style).number_format,
      "[$-411]ggge\"年\"m\"月\"d\"日\"");
  // No date is no cell; the client's honorific is the default's, and no client no honorific.
  Estimate undated = quoted();
  undated.valid_until = "";
  undated.honorific = kHonorifics[0];
  ReadBack plain(undated);
  auto plain_cells = plain.sheet(1);
  EXPECT_EQ(plain_cells.count("B6"), 0u);
  EXPECT_EQ(plain_cells["B3"].text, "山田工務店 御中");
  EXPECT_EQ(plain_cells["G1"].text, "");  // an office with no name writes none
  EXPECT_EQ(plain_cells["G1"].value, "");
  undated.client = "";
  auto no_client = ReadBack(undated).sheet(1);
  EXPECT_EQ(no_client["B3"].text + no_client["B3"].value, "");
}

// The table set for a quote on paper: yen with thousands separators, every cell of it ruled, in a
// Japanese font, and printed one A4 page wide.
TEST(XlsxExport, TheTableIsRuledInAJapaneseFontWithYenSeparatedAndPrintsOnePageWide) {
  SKIP_WITHOUT_UNZIP();
  ReadBack book(every_kind_of_line());
  auto cells = book.sheet(1);
  std::string styles = book.part("xl/styles.xml");
  for (const char* reference : {"G13", "H13", "H18", "H23", "H24", "H25"})
    EXPECT_EQ(roof_test::style_of(styles, cells[reference].style).number_format, "#,##0")
        << reference;
  for (const char* reference : {"D13", "F16", "B12", "A11", "H12", "C20"})
    EXPECT_TRUE(roof_test::style_of(styles, cells[reference].style).ruled) << reference;
  EXPECT_FALSE(roof_test::style_of(styles, cells["B2"].style).ruled);
  for (const char* reference : {"A1", "B2", "B12", "C13", "H25"})
    EXPECT_EQ(roof_test::style_of(styles, cells[reference].style).font, "游ゴシック") << reference;
  std::string sheet = book.part("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("paperSize=\"9\""), std::string::npos);
  EXPECT_NE(sheet.find("fitToHeight=\"0\""), std::string::npos);
}

TEST(XlsxExport, EachTextReadsBackAsItWas) {
  SKIP_WITHOUT_UNZIP();
  // A spreadsheet reads "_xHHHH_" as the character HHHH: such a run is written escaped, and a
  // control character as its own run.
  const std::pair<std::string, std::string> cases[] = {
      {"_x0041_", "_x005F_x0041_"},
      {"a_x0041_b_x00e9_c", "a_x005F_x0041_b_x005F_x00e9_c"},
      {"_x004_ _x00G1_ _x0041 x0041_", "_x004_ _x00G1_ _x0041 x0041_"},
      {"a\x01"
       "b",
       "a_x0001_b"},
      {"<&>'\"", "<&>'\""},
      {"山田邸 😀", "山田邸 😀"},
  };
  for (const auto& [text, written] : cases) {
    Estimate estimate;
    estimate.name = text;
    ReadBack book(estimate);
    EXPECT_EQ(book.sheet(1)["B2"].text, written) << text;
  }
}

using roof_test::estimate_of_texts;
using roof_test::repeated;

TEST(XlsxExport, ATextNoCellHoldsWholeIsRefusedNamingTheFieldAndTheBound) {
  const std::string escaped_run = "_x0041_";  // six characters more as written
  struct Case {
    const char* name;
    Estimate estimate;
    std::string refused;  // "" for a workbook
  } cases[] = {
      {"notes of 40,000 characters", estimate_of_texts("x", "", std::string(40000, 'n')),
       "notes: 40000 characters, where a workbook's cell holds at most 32767"},
      {"a label one character too long", estimate_of_texts("x", "", "", std::string(32768, 'l')),
       "rows[0].label: 32768 characters, where a workbook's cell holds at most 32767"},
      // A spreadsheet counts UTF-16 units: two for a character beyond the BMP.
      {"a client of 16,384 characters of four bytes",
       estimate_of_texts("x", repeated("😀", 16384), ""),
       "client with its honorific: 32771 characters, where a workbook's cell holds at most 32767"},
      {"a name with a NUL", estimate_of_texts(std::string("山田\0邸", 10), "", ""),
       "name holds a NUL character, which a workbook's cell cannot hold"},
      {"notes one past the bound as written",
       estimate_of_texts("x", "", escaped_run + std::string(32767 - 13 + 1, 'a')),
       "notes: 32768 characters, where a workbook's cell holds at most 32767"},
      {"notes of the most characters a cell holds, as written",
       estimate_of_texts("x", "", escaped_run + std::string(32767 - 13, 'a'), "北棟"), ""},
      {"a name of 16,383 characters of four bytes and one more",
       estimate_of_texts(repeated("😀", 16383) + "a", "", ""), ""},
      // The client's cell holds its honorific too: " 御中", three characters more.
      {"a client that fits alone but not with its honorific",
       estimate_of_texts("x", std::string(32765, 'c'), ""),
       "client with its honorific: 32768 characters, where a workbook's cell holds at most 32767"},
  };
  for (const Case& c : cases) {
    Workbook made = xlsx_export(c.estimate, figures_of(c.estimate), {});
    EXPECT_EQ(made.refused, c.refused) << c.name;
    if (c.refused.empty()) {
      ASSERT_TRUE(made.bytes.has_value()) << c.name;
      EXPECT_EQ(made.bytes->substr(0, 4), "PK\x03\x04") << c.name;  // a zip
    } else {
      EXPECT_FALSE(made.bytes.has_value()) << c.name;
    }
  }
}

}  // namespace
}  // namespace roof::estimate
