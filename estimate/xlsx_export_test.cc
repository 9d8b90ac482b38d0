// The workbook of an estimate read back cell by cell (unzip): its fields, its rows with their live
// formulas, which compute to its figures, and each shape's sheet of ROOFCALC's columns; a row whose
// area overflows; texts kept as a spreadsheet reads them; and the texts that no cell holds whole,
// refused by name.
#include "estimate/xlsx_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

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

  explicit ReadBack(const Estimate& estimate) {
    Workbook made = xlsx_export(estimate, figures_of(estimate));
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
  EXPECT_NE(workbook.find("<sheet name=\"CONEFULL\" sheetId=\"2\""), std::string::npos);
  EXPECT_NE(workbook.find("<sheet name=\"CAPFULL\" sheetId=\"3\""), std::string::npos);
  EXPECT_EQ(workbook.find("sheetId=\"4\""), std::string::npos);

  auto cells = book.sheet(1);
  const std::pair<const char*, const char*> texts[] = {
      {"A1", "見積"},        {"B1", "山田邸, 屋根"}, {"A2", "客先"},     {"B2", "山田工務店"},
      {"A4", "日付"},        {"B4", "2026-12-21"},   {"A5", "備考"},     {"A7", "No"},
      {"B7", "名称"},        {"C7", "形状"},         {"D7", "面積(m2)"}, {"E7", "数量"},
      {"F7", "単価(円/m2)"}, {"G7", "金額(円)"},     {"F12", "小計"},    {"D13", "税率(%)"},
      {"F13", "消費税"},     {"F14", "合計"},        {"C8", "CONEFULL"}, {"C9", "CAPFULL"},
  };
  for (const auto& [reference, text] : texts) EXPECT_EQ(cells[reference].text, text) << reference;
  struct Row {
    const char *no, *label, *area, *count, *price, *amount;
  } rows[] = {{"1", "北棟", "7.613", "1", "3500", "26646"},
              {"2", "南棟", "20.42", "2", "1001", "40881"},
              {"3", "\"蔵\"", "", "1", "0", "0"}};  // failed: no area, no amount
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(8 + i);
    EXPECT_EQ(cells["A" + n].value, rows[i].no) << n;
    EXPECT_EQ(cells["B" + n].text, rows[i].label) << n;
    EXPECT_EQ(cells["D" + n].value, rows[i].area) << n;
    EXPECT_EQ(cells["E" + n].value, rows[i].count) << n;
    EXPECT_EQ(cells["F" + n].value, rows[i].price) << n;
    EXPECT_EQ(cells["G" + n].formula, "ROUND(D" + n + "*E" + n + "*F" + n + ",0)") << n;
    EXPECT_EQ(cells["G" + n].value, rows[i].amount) << n;
  }
  // A blank row before the sum, which its range takes in.
  EXPECT_EQ(cells.count("G11"), 0u);
  const std::tuple<const char*, const char*, const char*> figures[] = {
      {"G12", "SUM(G8:G11)", "67527"},
      {"E13", "", "10"},
      {"G13", "ROUNDDOWN(G12*E13/100,0)", "6752"},
      {"G14", "G12+G13", "74279"},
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
  auto cone = book.sheet(2);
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

  auto cap = book.sheet(3);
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
  EXPECT_EQ(cells["B9"].text, "大屋根");
  EXPECT_EQ(cells.count("D9"), 0u);
  EXPECT_EQ(cells["G9"].formula, "ROUND(D9*E9*F9,0)");
  EXPECT_EQ(cells["G9"].value, "0");
  EXPECT_EQ(cells["G11"].value, "26646");
  // Its shape's sheet holds ROOFCALC's row of it: computed, with no error.
  auto cone = book.sheet(2);
  EXPECT_EQ(cone["C3"].text, "200000.000");
  EXPECT_EQ(cone["S3"].text, "********");
  EXPECT_EQ(cone.count("V3"), 0u);
}

// What a spreadsheet shows is what ROOFWEB computed: each formula of the estimate's sheet, worked
// out from the cells it refers to, is the figure written as its value (the estimate's own).
TEST(XlsxExport, EachFormulaOfTheEstimatesSheetComputesToTheFigureItHolds) {
  SKIP_WITHOUT_UNZIP();
  struct Case {
    Estimate estimate;
    std::vector<std::string> sheets, formulas;  // the formulas' cells in the order of their names
  } cases[] = {
      {priced(), {"見積", "CONEFULL", "CAPFULL"}, {"G10", "G12", "G13", "G14", "G8", "G9"}},
      {overflowing(), {"見積", "CONEFULL"}, {"G11", "G12", "G13", "G8", "G9"}},
  };
  for (const Case& c : cases) {
    ReadBack book(c.estimate);
    roof_test::Workbook workbook = roof_test::read_workbook(book.book);
    EXPECT_EQ(workbook.names, c.sheets);
    EXPECT_EQ(workbook.sheets["CONEFULL"]["B2"].value, "1");  // each sheet's own cells
    std::vector<std::string> formulas;
    for (const auto& [reference, cell] : workbook.sheets["見積"]) {
      if (cell.formula.empty()) continue;
      formulas.push_back(reference);
      roof_test::Evaluation got = roof_test::evaluate(workbook, "見積", reference);
      EXPECT_EQ(got.error, "") << reference;
      EXPECT_EQ(got.value, std::stod(cell.value)) << reference << ": " << cell.formula;
    }
    EXPECT_EQ(formulas, c.formulas);
  }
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
    EXPECT_EQ(book.sheet(1)["B1"].text, written) << text;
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
       "client: 32768 characters, where a workbook's cell holds at most 32767"},
      {"a name with a NUL", estimate_of_texts(std::string("山田\0邸", 10), "", ""),
       "name holds a NUL character, which a workbook's cell cannot hold"},
      {"notes one past the bound as written",
       estimate_of_texts("x", "", escaped_run + std::string(32767 - 13 + 1, 'a')),
       "notes: 32768 characters, where a workbook's cell holds at most 32767"},
      {"notes of the most characters a cell holds, as written",
       estimate_of_texts("x", "", escaped_run + std::string(32767 - 13, 'a'), "北棟"), ""},
      {"a client of 16,383 characters of four bytes and one more",
       estimate_of_texts("x", repeated("😀", 16383) + "a", ""), ""},
  };
  for (const Case& c : cases) {
    Workbook made = xlsx_export(c.estimate, figures_of(c.estimate));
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
