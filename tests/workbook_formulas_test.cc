// The workbook's formulas worked out on sheets built by hand: operators, references on this sheet
// and another, SUM, SUMIFS, the roundings as spreadsheets round, and the formulas that have no
// value.
#include "tests/workbook_formulas.h"

#include <gtest/gtest.h>

#include <string>

namespace roof_test {
namespace {

Cell number(const char* value) {
  return {"", value, ""};
}
Cell text(const char* shown) {
  return {"", "0", shown};  // the value of a text cell is its shared string's index
}
// A cached value that is wrong on purpose: the cell's value is its formula's, never the cache's.
Cell formula(const char* formula) {
  return {formula, "-1", ""};
}

// 見積: numbers, a text, a formula over them, and a formula over the text. 発注リスト: an order
// list of shapes (A), a second key (B) and amounts (E, one of them a formula), and criteria.
Workbook hand_made() {
  Workbook book;
  book.names = {"見積", "発注リスト"};
  book.sheets["見積"] = {{"A1", number("1")},
                         {"A2", number("2")},
                         {"A3", text("屋根")},
                         {"A4", formula("A1+A2")},
                         {"C1", formula("A3*2")}};
  book.sheets["発注リスト"] = {
      {"A5", text("CONEFULL")}, {"A6", text("CAPFULL")},  {"A7", text("CONEFULL")},
      {"A8", text("conefull")}, {"B5", number("1")},      {"B6", number("1")},
      {"B7", number("2")},      {"B8", number("1")},      {"E5", number("10")},
      {"E6", number("20")},     {"E7", formula("E5*3")},  {"E8", number("40")},
      {"D5", number("3")},      {"G1", text("ConeFull")}, {"G2", number("2")},
      {"G3", text(">5")},
  };
  return book;
}

// `formula` as the formula of 見積!Z1 of the hand-made book.
Evaluation value_of(const std::string& formula_text) {
  Workbook book = hand_made();
  book.sheets["見積"]["Z1"] = formula(formula_text.c_str());
  return evaluate(book, "見積", "Z1");
}

TEST(WorkbookFormulas, FormulasComputeAsASpreadsheetComputesThem) {
  const std::pair<const char*, double> cases[] = {
      // Operators: precedence, left to right, signs, literals.
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"8/2/2", 2},
      {"10-4-3", 3},
      {"-2*3", -6},
      {"2*-3", -6},
      {"-(1+2)", -3},
      {"--4", 4},
      {" 1E6 / 1000 + 0.5 ", 1000.5},
      {"0.1+0.2", 0.1 + 0.2},  // no rounding where none is asked for
      // References: absolute or not, a formula's cell, an empty cell as 0, another sheet.
      {"A1+$A$2*A$2+$A1", 6},
      {"A4*10", 30},
      {"A4+A4", 6},
      {"Z99+1", 1},
      {"'発注リスト'!E5+発注リスト!$D$5", 13},
      {"発注リスト!E7", 30},
      // SUM: ranges either way round, on another sheet, texts and empty cells left out.
      {"SUM(A1:A4)", 6},
      {"SUM(A1,A3,5,A1:A2,Z90:Z99)", 9},
      {"SUM('発注リスト'!E5:E8)", 100},
      {"SUM(発注リスト!$E$8:E5)*2", 200},
      {"MAX(A1:A4,-1)", 3},
      {"MIN(A1:A4,10)", 1},
      {"MAX(A3)", 0},
      // SUMIFS: a text criterion of a cell (spreadsheets compare texts ignoring case), a number,
      // two criteria at once, a formula's cell among the amounts.
      {"SUMIFS(発注リスト!E5:E8,発注リスト!A5:A8,発注リスト!G1)", 80},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!B5:B8,2)", 30},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!B5:B8,発注リスト!$G$2)", 30},
      {"SUMIFS('発注リスト'!E5:E8,'発注リスト'!A5:A8,'発注リスト'!G1,'発注リスト'!B5:B8,1)", 50},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!B5:B8,7)", 0},
      // Rounding the 15 digits a spreadsheet shows: 2.675 and 1.005 are a little less as
      // doubles, 0.1*3/0.1 a little more than 3 and 50.00000000000001 than 50; the 15th digit
      // itself still counts.
      {"ROUND(2.675,2)", 2.68},
      {"ROUND(1.005,2)", 1.01},
      {"ROUNDUP(0.1*3/0.1,0)", 3},
      {"ROUNDUP(50.00000000000001,0)", 50},
      {"ROUNDUP(1.00000000000001,0)", 2},
      {"ROUNDDOWN(2.9999999999999996,0)", 3},
      {"ROUND(-2.5,0)", -3},
      {"ROUND(2.5,0.9)", 3},  // the digits taken whole
      {"ROUNDUP(-1.01,0)", -2},
      {"ROUNDDOWN(-1.99,0)", -1},
      {"ROUND(1250,-2)", 1300},
      {"ROUND(1249,-2)", 1200},
      {"ROUNDUP(1201,-2)", 1300},
      {"ROUNDDOWN(1299,-2)", 1200},
      {"ROUND(0.4,-1)", 0},
      {"ROUNDUP(0.4,-3)", 1000},
      {"ROUND(0.5,0)", 1},
      {"ROUND(123456.7,5)", 123456.7},
      {"CEILING(5235,10)", 5240},
      {"CEILING(5240,10)", 5240},
      {"CEILING(0.3,0.1)", 0.3},
      {"CEILING(2.1,0.5)", 2.5},
      {"CEILING(7,0)", 0},
  };
  for (const auto& [formula_text, expected] : cases) {
    Evaluation got = value_of(formula_text);
    EXPECT_EQ(got.error, "") << formula_text;
    EXPECT_EQ(got.value, expected) << formula_text;
  }
}

TEST(WorkbookFormulas, AFormulaWithoutAValueSaysWhyAndWhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"FOO(1)", "見積!Z1: unknown function FOO"},
      {"_xlfn.CEILING.MATH(1,2)", "unknown function _XLFN.CEILING.MATH"},
      {"A3+1", "見積!Z1: 見積!A3 holds the text 屋根, not a number"},
      {"C1+1", "見積!C1: 見積!A3 holds the text 屋根"},  // where it failed, not where it was asked
      {"-A3", "holds the text 屋根"},
      {"1/0", "division by 0"},
      {"1/(A1-1)", "division by 0"},
      {"1E400", "a number too large"},
      {"1E308*10", "a number too large"},
      {"SUM(1", "ends early"},
      {"1+", "ends early"},
      {"1 2", "unexpected 2 at character 3 of 1 2"},
      {"A1^2", "unexpected ^"},
      {"TRUE+1", "no cell's name: TRUE"},
      {"'無い'!A1", "no sheet named 無い"},
      {"'発注リスト!A1", "no closing quote"},
      {"A1:A2+1", "a range where a number belongs"},
      {"ROUND(1)", "ROUND takes 2 arguments"},
      {"CEILING(-5,10)", "CEILING of a negative"},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!A5:A7,1)", "SUMIFS's ranges differ in size"},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!A5:A8)", "pairs of a criteria range"},
      {"SUMIFS(5,発注リスト!A5:A8,1)", "takes ranges"},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!A5:A8,Z99)", "criterion is an empty cell"},
      {"SUMIFS(発注リスト!E5:E8,発注リスト!B5:B8,発注リスト!G3)", "criterion >5 compares"},
  };
  for (const auto& [formula_text, error] : cases) {
    Evaluation got = value_of(formula_text);
    EXPECT_NE(got.error.find(error), std::string::npos)
        << formula_text << " gave " << got.value << ", error \"" << got.error << "\"";
  }
}

TEST(WorkbookFormulas, ACycleIsAnErrorEvenThroughARangeOnAnotherSheet) {
  Workbook book = hand_made();
  book.sheets["見積"]["X1"] = formula("X1");
  book.sheets["見積"]["X2"] = formula("発注リスト!X2+1");
  book.sheets["発注リスト"]["X2"] = formula("SUM(見積!X2:X3)");
  book.sheets["見積"]["X3"] = formula("A4");
  book.sheets["見積"]["X4"] = formula("X2");
  const std::pair<const char*, const char*> cycles[] = {
      {"X1", "見積!X1: a cycle through 見積!X1"},
      {"X2", "発注リスト!X2: a cycle through 見積!X2"},
      {"X4", "発注リスト!X2: a cycle through 見積!X2"},  // a cell that needs one
  };
  for (const auto& [reference, error] : cycles)
    EXPECT_EQ(evaluate(book, "見積", reference).error, error) << reference;
  // Beside the cycle, not in it; A4 needed twice on the way is no cycle either.
  book.sheets["見積"]["X5"] = formula("X3+A4*X3");
  EXPECT_EQ(evaluate(book, "見積", "X5").value, 12);
}

TEST(WorkbookFormulas, ACellIsNamedAsInAFormulaAndAnEmptyOneIsZero) {
  Workbook book = hand_made();
  const std::pair<const char*, double> cells[] = {{"A4", 3}, {"$A$4", 3}, {"a4", 3}, {"B9", 0}};
  for (const auto& [reference, expected] : cells) {
    Evaluation got = evaluate(book, "見積", reference);
    EXPECT_EQ(got.error, "") << reference;
    EXPECT_EQ(got.value, expected) << reference;
  }
  EXPECT_EQ(evaluate(book, "見積", "A3").error, "見積!A3 is the text 屋根");
  EXPECT_EQ(evaluate(book, "見積", "A 4").error, "A 4 is no cell's name");
  EXPECT_EQ(evaluate(book, "在庫", "A1").error, "no sheet named 在庫");
}

}  // namespace
}  // namespace roof_test
