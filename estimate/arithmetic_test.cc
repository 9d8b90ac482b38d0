// The money of an estimate worked by hand from the printed area: half a yen rounds up, the tax is
// cut down to the yen, and a failing row counts nothing.
#include "estimate/arithmetic.h"

#include <gtest/gtest.h>

#include "calc/row_fault.h"
#include "estimate/figures.h"

namespace roof::estimate {
namespace {

// The refused texts each break one rule: the asterisk fill, no digit at all, a fourth decimal, a
// sign, a second point, a leading blank. An empty optional is the expected result for them, so
// value and refusal are checked by the same comparison.
TEST(Arithmetic, ReadsThePrintedAreaAsExactThousandths) {
  struct Case {
    const char* printed;
    std::optional<std::int64_t> thousandths;
  } cases[] = {
      {"7.613", 7613},       {".400", 400},    {"12", 12000},  {"1.5", 1500}, {"0.001", 1},
      {"9999.999", 9999999}, {"********", {}}, {"", {}},       {".", {}},     {"1.2345", {}},
      {"-1.000", {}},        {"1.2.3", {}},    {" 7.613", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(thousandths_of(c.printed), c.thousandths) << c.printed;
}

TEST(Arithmetic, AmountsRoundHalfAYenUp) {
  struct Case {
    std::int64_t thousandths, count, price;
    std::optional<std::int64_t> yen;
  } cases[] = {
      {7613, 1, 3500, 26646},  // 26645.5
      {7613, 2, 3500, 53291},  // exact
      {7613, 3, 1000, 22839},  // exact
      {1, 1, 499, 0},          // 0.499
      {1, 1, 500, 1},          // 0.5
      {1, 1, 1500, 2},         // 1.5
      {12345, 1, 1, 12},       // 12.345
      {2500, 1, 1, 3},         // 2.5
      {400, 1, 1250, 500},
      {7613, 1, 0, 0},
      {9999999, kMaxCount, kMaxUnitPrice, {}},  // beyond what a browser's number holds
      // Twelve digits of yen at most, which a spreadsheet recomputes exactly: 999,999,999,999.
      {999'999'999'999, 1, 1000, 999'999'999'999},
      {999'999'999'999'499, 1, 1, 999'999'999'999},
      {999'999'999'999'500, 1, 1, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(amount_of(c.thousandths, c.count, c.price), c.yen)
        << c.thousandths << " x " << c.count << " x " << c.price;
}

// However large the fraction, it is dropped: 2399.92 gives 2399. At 100 percent even kMaxYen must
// come back unchanged.
TEST(Arithmetic, TaxIsCutDownToTheYen) {
  struct Case {
    std::int64_t subtotal, rate, tax;
  } cases[] = {
      {26646, 10, 2664},  // 2664.6
      {49485, 10, 4948},  // 4948.5
      {29999, 8, 2399},   // 2399.92
      {9, 10, 0},        {100, 0, 0}, {1, 100, 1}, {kMaxYen, 100, kMaxYen},
  };
  for (const Case& c : cases) EXPECT_EQ(tax_of(c.subtotal, c.rate), c.tax) << c.subtotal;
}

TEST(Arithmetic, AnEstimateIsPricedFromEachRowsPrintedArea) {
  catch_failures_per_row();
  Estimate estimate;
  estimate.tax_rate = 10;
  estimate.rows = {
      {"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},  // 7.613 m2: 26645.5 → 26646
      {"CONEFULL", {"1000", "100", "360"}, "失敗", 5, 9999},  // H must exceed 0.1 R: counts 0
      {"CONEFULL", {"3000", "1200", "90"}, "南棟", 3, 1000},  // 22839
  };
  Figures figures = figures_of(estimate);
  ASSERT_EQ(figures.rows.size(), 3u);
  EXPECT_EQ(figures.rows[0].area, "7.613");
  EXPECT_EQ(figures.rows[0].amount, 26646);
  EXPECT_FALSE(figures.rows[0].failed);
  EXPECT_TRUE(figures.rows[1].failed);
  EXPECT_EQ(figures.rows[1].area, "");
  EXPECT_EQ(figures.rows[1].amount, 0);
  EXPECT_EQ(figures.rows[1].result,
            (nlohmann::json{
                {"file", 1}, {"line", 2}, {"error_column", 2}, {"error", "H must exceed 0.1 R"}}));
  // The API's error has its code; ROOFCALC's own object, which the exports write, has none.
  nlohmann::json error = figures.rows[1].result;
  error["code"] = "h_too_low";
  EXPECT_EQ(figures.rows[1].error, error);
  EXPECT_EQ(figures.rows[2].amount, 22839);
  EXPECT_EQ(figures.subtotal, 49485);
  EXPECT_EQ(figures.tax, 4948);
  EXPECT_EQ(figures.total, 54433);
  EXPECT_FALSE(figures.too_large);
}

TEST(Arithmetic, YenAreWrittenWithACommaEveryThreeDigits) {
  EXPECT_EQ(yen_text(kMaxYen), "999,999,999,999");
  EXPECT_EQ(yen_text(0), "0");
  EXPECT_EQ(yen_text(999), "999");
  EXPECT_EQ(yen_text(1000), "1,000");
  EXPECT_EQ(yen_text(-1234567), "-1,234,567");
}

TEST(Arithmetic, AShapeWithTwoAreasIsPricedWithTheCrownUnlessTheRowSaysWithout) {
  catch_failures_per_row();
  Estimate estimate;
  // A dome prints its area without the crown (20.089) and with it (20.420): the roof's whole; a
  // cone prints one area, which it is either way.
  estimate.rows = {{"CAPFULL", {"5000", "1000", "0.05", "90"}, "", 2, 1001},
                   {"CAPFULL", {"5000", "1000", "0.05", "90"}, "", 2, 1001},
                   {"CONEFULL", {"3000", "1200", "90"}, "", 1, 3500}};
  estimate.rows[1].crown = false;
  estimate.rows[2].crown = false;
  Figures figures = figures_of(estimate);
  const std::pair<const char*, std::int64_t> expected[] = {
      {"20.420", 40881},  // 20.420 x 2 x 1001 = 40880.84
      {"20.089", 40218},  // 20.089 x 2 x 1001 = 40218.178
      {"7.613", 26646},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_FALSE(figures.rows[i].failed) << figures.rows[i].result;
    EXPECT_EQ(figures.rows[i].area, expected[i].first) << i;
    EXPECT_EQ(figures.rows[i].amount, expected[i].second) << i;
  }
}

TEST(Arithmetic, AnItemIsItsQuantityTimesItsPriceAndADiscountMirrorsACharge) {
  struct Case {
    const char* quantity;
    std::int64_t unit_price;
    std::optional<std::int64_t> amount;
  } cases[] = {
      {"1", 150000, 150000},       // 足場 一式
      {"12.5", 1250, 15625},       // 12.5 m2 x 1250
      {"0.25", 1002, 251},         // 250.5: half a yen up
      {"0.25", -1002, -251},       // a discount: half a yen away from 0, its mirror
      {"1", -30000, -30000},       // 値引き 一式
      {"3.33", 333, 1109},         // 1108.89
      {"0", 5000, 0},              // nothing yet
      {"1000000", 100000000, {}},  // past 999,999,999,999 yen
      {"1000000", -100000000, {}},
  };
  for (const Case& c : cases) {
    std::optional<std::int64_t> hundredths = hundredths_of(c.quantity);
    ASSERT_TRUE(hundredths) << c.quantity;
    EXPECT_EQ(item_amount_of(*hundredths, c.unit_price), c.amount)
        << c.quantity << " x " << c.unit_price;
  }
  for (const char* refused : {"1.234", "-1", "1,5", "", "."}) EXPECT_FALSE(hundredths_of(refused));
  const std::pair<std::int64_t, const char*> shown[] = {
      {1250, "12.5"}, {300, "3"}, {25, "0.25"}, {5, "0.05"}, {-150, "-1.5"}};
  for (const auto& [hundredths, text] : shown) EXPECT_EQ(hundredths_text(hundredths), text);
}

TEST(Arithmetic, AnEstimateOfRoofsItemsAndAHeadingAddsUpItsLines) {
  Estimate estimate;
  estimate.rows = {
      {"", {}, "屋根工事", 1, 0, Pricing::per_m2, {}, LineKind::heading},
      {"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},                             // 26646
      {"", {}, "足場", 1, 1250, Pricing::per_m2, {}, LineKind::item, true, 1250, "m2"},  // 15625
      {"", {}, "値引き", 1, -2271, Pricing::per_m2, {}, LineKind::item, true, 100, "式"},
  };
  Figures figures = figures_of(estimate);
  EXPECT_EQ(figures.rows[0].amount, 0);
  EXPECT_EQ(figures.rows[0].quantity, "");
  EXPECT_EQ(figures.rows[2].quantity, "12.5");
  EXPECT_EQ(figures.subtotal, 40000);  // 26646 + 15625 - 2271
  EXPECT_EQ(figures.tax, 4000);
  EXPECT_EQ(figures.total, 44000);
  EXPECT_FALSE(figures.below_zero);
  estimate.rows[3].unit_price = -42272;  // one yen past the charges
  figures = figures_of(estimate);
  EXPECT_EQ(figures.subtotal, -1);
  EXPECT_TRUE(figures.below_zero);
  EXPECT_EQ(figures.tax, 0);
}

}  // namespace
}  // namespace roof::estimate
