// The takeoff columns of csv and json: their names for one run and for two, the worked cone's
// fields, and empty fields or nulls for a row with no takeoff.
#include "calc/takeoff_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/shape_table.h"

namespace roof {
namespace {

TEST(TakeoffColumns, NamesAfterTheRunsThenTheTrims) {
  EXPECT_EQ(takeoff_column_names(kConeFullShape),
            ",cone_count,cone_length,cone_material,cone_waste,eaves,ridge,verge");
  EXPECT_EQ(takeoff_column_names(kRingVltShape),
            ",outer_half_count,outer_half_length,outer_half_material,outer_half_waste"
            ",inner_half_count,inner_half_length,inner_half_material,inner_half_waste"
            ",eaves,ridge,verge");
  EXPECT_EQ(takeoff_column_count(kVltZoneShape), 11);
}

TEST(TakeoffColumns, FieldsOfATakeoffAndOfNone) {
  // The worked cone: a sector of 90 has a verge and, complete, no ridge.
  const Takeoff cone = {180.5,
                        {{"cone", 27, 3240, 15.79014, 107.41015}},
                        {{Trim::Kind::eaves, 4.712389}, {Trim::Kind::verge, 6.462198}}};
  std::string csv, json, none_csv, none_json;
  append_takeoff_csv(csv, kConeFullShape, cone);
  append_takeoff_json(json, kConeFullShape, cone);
  append_takeoff_csv(none_csv, kConeFullShape, std::nullopt);
  append_takeoff_json(none_json, kConeFullShape, std::nullopt);
  EXPECT_EQ(csv, ",27,3240.000,15.790140,107.410,4.712389,0.000000,6.462198");
  EXPECT_EQ(json,
            ",\"cone_count\":27,\"cone_length\":3240.000,\"cone_material\":15.790140,"
            "\"cone_waste\":107.410,\"eaves\":4.712389,\"ridge\":0.000000,\"verge\":6.462198");
  EXPECT_EQ(none_csv, ",,,,,,,");
  EXPECT_EQ(none_json,
            ",\"cone_count\":null,\"cone_length\":null,\"cone_material\":null,"
            "\"cone_waste\":null,\"eaves\":null,\"ridge\":null,\"verge\":null");
}

}  // namespace
}  // namespace roof
