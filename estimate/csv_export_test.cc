// The csv of an estimate, byte for byte: the byte-order mark, its fields and table with the figures
// worked by hand, each text quoted where csv needs it, and ROOFCALC's csv of each shape's rows.
#include "estimate/csv_export.h"

#include <gtest/gtest.h>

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
  estimate.rows = {{"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},
                   {"CAPFULL", {"5000", "1000", "0.05", "90"}, "南棟\r\n下屋", 2, 1001},
                   {"CONEFULL", {"1000", "100", "360"}, "\"蔵\"", 1, 0}};
  return estimate;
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
    std::string bytes;
  } cases[] = {
      {"two shapes and a failing row", priced(),
       "\xEF\xBB\xBF"
       "見積,\"山田邸, 屋根\"\r\n"
       "客先,山田工務店\r\n"
       "現場,\"横浜市\n港北区\"\r\n"
       "日付,2026-12-21\r\n"
       "備考,\"足場は\"\"別途\"\"\"\r\n"
       "税率(%),10\r\n"
       "\r\n"
       "No,名称,形状,面積(m2),数量,単価(円/m2),金額(円)\r\n"
       "1,北棟,CONEFULL,7.613,1,3500,26646\r\n"
       "2,\"南棟\r\n下屋\",CAPFULL,20.420,2,1001,40881\r\n"
       "3,\"\"\"蔵\"\"\",CONEFULL,,1,0,0\r\n"
       "小計,,,,,,67527\r\n"
       "消費税,,,,,,6752\r\n"
       "合計,,,,,,74279\r\n"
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
      {"no rows, no texts, no tax", untaxed(),
       "\xEF\xBB\xBF見積,\r\n客先,\r\n現場,\r\n日付,\r\n備考,\r\n税率(%),0\r\n\r\n"
       "No,名称,形状,面積(m2),数量,単価(円/m2),金額(円)\r\n"
       "小計,,,,,,0\r\n消費税,,,,,,0\r\n合計,,,,,,0\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(csv_export(c.estimate, figures_of(c.estimate)), c.bytes) << c.name;
}

}  // namespace
}  // namespace roof::estimate
