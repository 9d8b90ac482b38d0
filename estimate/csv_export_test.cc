// The csv of an estimate, byte for byte: the byte-order mark, the quote's fields and the issuer's,
// its table with the figures worked by hand, each text quoted where csv needs it, its trims and
// order list, and ROOFCALC's csv of each shape's rows; each roof priced by its area, its panels or
// their metres; headings and items among the roofs.
#include "estimate/csv_export.h"

#include <gtest/gtest.h>

#include "tests/estimate_lines.h"

namespace roof::estimate {
namespace {

// Two shapes and a row that fails, priced by hand: 7.613 x 1 x 3500 = 26645.5 -> 26646;
// 20.420 x 2 x 1001 = 40880.84 -> 40881; the failing row 0; tax 10 % of 67527 = 6752.7 -> 6752.
Estimate priced() {
  Estimate estimate;
  estimate.name = "山田邸, 屋根";
  estimate.client = "山田工務店";
  estimate.site = "横浜市\n港北区";
  estimate.date = "2026-12-21";
  estimate.notes = "足場は\"別途\"";
  estimate.quote_number = "2026-0007";
  estimate.honorific = kHonorifics[1];
  estimate.valid_until = "2027-01-20";
  estimate.payment_terms = "月末締め, 翌月末払い";
  estimate.construction_period = "着工後 約10日";
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},
                   {"CAPFULL", {"5000", "1000", "0.05", "90"}, "南棟\r\n下屋", 2, 1001},
                   {"CONEFULL", {"1000", "100", "360"}, "\"蔵\"", 1, 0}};
  return estimate;
}

Office issuer() {
  return roof_test::issuer();
}

Estimate untaxed() {
  Estimate estimate;
  estimate.tax_rate = 0;
  return estimate;
}

TEST(CsvExport, IsTheFieldsTheTableAndRoofCalcsCsvOfEachShape) {
  struct Case {
    const char* name;
    Estimate estimate;
    Office office;
    std::string bytes;
  } cases[] = {
      {"two shapes and a failing row", priced(), issuer(),
       "\xEF\xBB\xBF"
       "見積,\"山田邸, 屋根\"\r\n"
       "見積番号,2026-0007\r\n"
       "客先,山田工務店\r\n"
       "敬称,様\r\n"
       "現場,\"横浜市\n港北区\"\r\n"
       "日付,2026-12-21\r\n"
       "有効期限,2027-01-20\r\n"
       "支払条件,\"月末締め, 翌月末払い\"\r\n"
       "工期,着工後 約10日\r\n"
       "備考,\"足場は\"\"別途\"\"\"\r\n"
       "税率(%),10\r\n"
       "\r\n"
       "会社名,山田板金工業株式会社\r\n"
       "住所,神奈川県横浜市中区1-2-3\r\n"
       "TEL,045-000-0000\r\n"
       "FAX,045-000-0001\r\n"
       "担当者,山田 太郎\r\n"
       "登録番号,T7000012050002\r\n"
       "\r\n"
       // The shapes by their clean names, as the quote names them.
       "No,名称,形状,数量,単位,棟数,単価(円),金額(円)\r\n"
       "1,北棟,円錐屋根（完全円錐）,7.613,m2,1,3500,26646\r\n"
       "2,\"南棟\r\n下屋\",ドーム屋根（半球面形）,20.420,m2,2,1001,40881\r\n"
       "3,\"\"\"蔵\"\"\",円錐屋根（完全円錐）,,m2,1,0,0\r\n"
       // The trims of the two roofs that have a takeoff, unpriced: eaves 4.712389 up to 4.713,
       // and 2 × 7.853982 up to 7.854; the cap's crown edge 2 × 1.019744 up to 1.020; verges
       // 6.462198 up to 6.463 and 2 × 8.965650 up to 8.966.
       ",軒先,,20.421,m,,0,0\r\n"
       ",棟,,2.040,m,,0,0\r\n"
       ",ケラバ,,24.395,m,,0,0\r\n"
       "小計,,,,,,,67527\r\n"
       "消費税,,,,,,,6752\r\n"
       "合計,,,,,,,74279\r\n"
       // The cap's 44 panels of 4490 mm on two roofs, the cone's 27 of 3240 mm on one.
       "\r\n発注リスト\r\n"
       "働き幅(mm),板長(mm),枚数,総延長(m)\r\n"
       "180.5,4490,88,395.120\r\n"
       "180.5,3240,27,87.480\r\n"
       "\r\n役物\r\n"
       "名称,延長(m)\r\n"
       "軒先,20.421\r\n"
       "棟,2.040\r\n"
       "ケラバ,24.395\r\n"
       // The shapes in the order they first come, each row on the line of its number.
       "\r\nCONEFULL\r\n"
       "file,line,R,R_value,H,H_value,W,W_value,A,A_value,S,S_value,D,D_value,L,L_value,C,C_value,"
       "AREA,AREA_value,error_column,error\r\n"
       "1,1,3000.000,3000,1200.000,1200,180.500,180.5,90.000,90,.400,0.4,21.8014,21.801409,"
       "3231.099,3231.0989,4712.389,4712.389,7.613,7.6130977,,\r\n"
       "1,3,,,,,,,,,,,,,,,,,,,2,H must exceed 0.1 R\r\n"
       "\r\nCAPFULL\r\n"
       "file,line,R1,R1_value,H,H_value,W,W_value,m,m_value,A,A_value,R,R_value,Lc,Lc_value,FLOW,"
       "FLOW_value,C,C_value,AREA1,AREA1_value,AREA2,AREA2_value,error_column,error\r\n"
       "1,2,5000.000,5000,1000.000,1000,180.500,180.5,.050,0.05,90.000,90,13000.000,13000,649.189,"
       "649.189,4482.825,4482.825,7853.982,7853.982,20.089,20.089142,20.420,20.420353,,\r\n"},
      {"no rows, no texts, no tax, no issuer",
       untaxed(),
       {},
       "\xEF\xBB\xBF見積,\r\n見積番号,\r\n客先,\r\n敬称,御中\r\n現場,\r\n日付,\r\n有効期限,\r\n"
       "支払条件,\r\n工期,\r\n備考,\r\n税率(%),0\r\n\r\n"
       "会社名,\r\n住所,\r\nTEL,\r\nFAX,\r\n担当者,\r\n登録番号,\r\n\r\n"
       "No,名称,形状,数量,単位,棟数,単価(円),金額(円)\r\n"
       ",軒先,,0.000,m,,0,0\r\n,棟,,0.000,m,,0,0\r\n,ケラバ,,0.000,m,,0,0\r\n"
       "小計,,,,,,,0\r\n消費税,,,,,,,0\r\n合計,,,,,,,0\r\n"
       "\r\n発注リスト\r\n働き幅(mm),板長(mm),枚数,総延長(m)\r\n"
       "\r\n役物\r\n名称,延長(m)\r\n軒先,0.000\r\n棟,0.000\r\nケラバ,0.000\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(csv_export(c.estimate, figures_of(c.estimate), c.office), c.bytes) << c.name;
}

Estimate job() {
  return roof_test::takeoff_job();
}

TEST(CsvExport, EachRoofIsPricedByItsQuantityAndTheOrderListFollowsTheTotals) {
  Estimate estimate = job();
  std::string csv = csv_export(estimate, figures_of(estimate), {});
  const std::string table =
      "No,名称,形状,数量,単位,棟数,単価(円),金額(円)\r\n"
      "1,倉庫,アーチ屋根（完全アーチ）,110,枚,2,1500,330000\r\n"  // 110 panels × 2 roofs × 1500
      "2,塔,円錐屋根（完全円錐）,87.480,m,1,800,69984\r\n"        // 27 × 3.240 m × 800
      "3,塔,円錐屋根（完全円錐）,7.613,m2,1,3500,26646\r\n"       // 26645.5, half up
      // 2 × 20 m of vault and each cone's 4.712389 up to 4.713; 2 × 10 m of ridge; verges
      // 2 × 17.9313 up to 17.932 and 2 × 6.462198 up to 6.463, not priced.
      ",軒先,,49.426,m,,1200,59311\r\n"
      ",棟,,20.000,m,,800,16000\r\n"
      ",ケラバ,,48.790,m,,0,0\r\n"
      "小計,,,,,,,501941\r\n消費税,,,,,,,50194\r\n合計,,,,,,,552135\r\n"
      "\r\n発注リスト\r\n働き幅(mm),板長(mm),枚数,総延長(m)\r\n"
      "180.5,3240,54,174.960\r\n"  // the two cones alike
      "182,4490,220,987.800\r\n"   // 55 × 2 sides × 2 roofs
      "\r\n役物\r\n名称,延長(m)\r\n軒先,49.426\r\n棟,20.000\r\nケラバ,48.790\r\n"
      "\r\nVLTFULL\r\n";
  std::size_t at = csv.find("\r\n\r\nNo,");
  ASSERT_NE(at, std::string::npos) << csv;
  EXPECT_EQ(csv.substr(at + 4, table.size()), table);
  // Then each shape's rows, the vault's and the cones' on the lines of their numbers.
  EXPECT_NE(csv.find("\r\n1,1,5000.000,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\nCONEFULL\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n1,3,3000.000,"), std::string::npos) << csv;
}

// Every kind of line (tests/estimate_lines.h): headings with their text alone; the cap by its
// area without the crown, which its name says; items and a discount with their units and no count.
TEST(CsvExport, EachKindOfLineIsALineOfTheTableInItsOrder) {
  Estimate estimate = roof_test::every_kind_of_line();
  std::string csv = csv_export(estimate, figures_of(estimate), {});
  const std::string table =
      "No,名称,形状,数量,単位,棟数,単価(円),金額(円)\r\n"
      ",\"屋根工事, 板金\",,,,,,\r\n"
      "2,北棟,円錐屋根（完全円錐）,7.613,m2,1,3500,26646\r\n"
      "3,南棟,ドーム屋根（半球面形）（頂部を除く）,20.089,m2,2,1001,40218\r\n"
      ",仮設工事,,,,,,\r\n"
      "5,足場,,12.5,m2,,1250,15625\r\n"
      "6,運搬,,0.25,式,,1002,251\r\n"
      "7,値引き,,0.5,\"式, 一括\",,-1001,-501\r\n"
      ",軒先,,20.421,m,,0,0\r\n"
      ",棟,,2.040,m,,0,0\r\n"
      ",ケラバ,,24.395,m,,0,0\r\n"
      "小計,,,,,,,82239\r\n消費税,,,,,,,8223\r\n合計,,,,,,,90462\r\n";
  std::size_t at = csv.find("\r\n\r\nNo,");
  ASSERT_NE(at, std::string::npos) << csv;
  EXPECT_EQ(csv.substr(at + 4, table.size()), table);
  // ROOFCALC's csv of the roofs alone, each on the line of its place in the table; no section for
  // the items and headings, which have no shape.
  std::size_t cone = csv.find("\r\nCONEFULL\r\n"), cap_at = csv.find("\r\nCAPFULL\r\n");
  ASSERT_NE(cone, std::string::npos) << csv;
  ASSERT_NE(cap_at, std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n1,2,3000.000,", cone), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n1,3,5000.000,", cap_at), std::string::npos) << csv;
  EXPECT_TRUE(csv.ends_with("\r\n")) << csv;
  EXPECT_EQ(csv.find("\r\n\r\n\r\n"), std::string::npos) << csv;  // no empty section
}

}  // namespace
}  // namespace roof::estimate
