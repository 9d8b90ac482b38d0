#include "web/shape_catalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/shape_table.h"

namespace roof::web {
namespace {

// Each shape as the menu numbers and names it and as a page or a quote writes it (no blanks nor
// half-width kana), each typed value labelled by its own prompt: the label names the value's
// symbol, and its unit where it has one.
TEST(ShapeCatalogue, MenuNamesAndPromptLabels) {
  nlohmann::json shapes = nlohmann::json::parse(shapes_answer().body)["shapes"];
  ASSERT_EQ(shapes.size(), all_shapes().size());
  const char* titles[] = {"ドーム屋根 (半球面形)",  "ドーム屋根 (球帯形状)",
                          "円　錐屋根 (完全円錐)",  "円　錐屋根 (円錐台形)",
                          "アーチ屋根 (完全ｱｰﾁ)",   "アーチ屋根 (球帯ｱｰﾁ)",
                          "ドーナツ屋根(山形断面)", "ドーナツ屋根(ｱｰﾁ断面 )"};
  const char* display_titles[] = {"ドーム屋根（半球面形）",   "ドーム屋根（球帯形状）",
                                  "円錐屋根（完全円錐）",     "円錐屋根（円錐台形）",
                                  "アーチ屋根（完全アーチ）", "アーチ屋根（球帯アーチ）",
                                  "ドーナツ屋根（山形断面）", "ドーナツ屋根（アーチ断面）"};
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const nlohmann::json& shape = shapes[i];
    EXPECT_EQ(shape["number"], i + 1);
    EXPECT_EQ(shape["name"], all_shapes()[i]->name);
    EXPECT_EQ(shape["title"], titles[i]);
    EXPECT_EQ(shape["display_title"], display_titles[i]);
    ASSERT_EQ(shape["columns"].size(), all_shapes()[i]->columns.size());
    ASSERT_EQ(all_shapes()[i]->prompts.size(), input_count(*all_shapes()[i])) << shape["name"];
    for (const nlohmann::json& column : shape["columns"]) {
      if (column["kind"] != "input") {
        EXPECT_FALSE(column.contains("label"));
        continue;
      }
      std::string label = column["label"], symbol = column["symbol"], unit = column["unit"];
      bool named = label.find(symbol) != std::string::npos || label.find("最小勾配") == 0 ||
                   label.find("円周方向角度") == 0;
      EXPECT_TRUE(named) << shape["name"] << " " << symbol << ": " << label;
      if (unit == "mm") {
        EXPECT_TRUE(label.ends_with("(mm)")) << label;
      } else if (unit == "deg") {
        EXPECT_EQ(label, "円周方向角度(度)");
      }
      EXPECT_EQ(label.find("入力"), std::string::npos) << label;
    }
  }
}

// The values by their names in the report, in UTF-8 as the page shows them.
TEST(ShapeCatalogue, ReportNames) {
  nlohmann::json shapes = nlohmann::json::parse(shapes_answer().body)["shapes"];
  std::vector<std::string> names;
  for (const nlohmann::json& column : shapes[2]["columns"]) names.push_back(column["name"]);
  EXPECT_EQ(shapes[2]["name"], "CONEFULL");
  EXPECT_EQ(names, (std::vector<std::string>{"半径", "高さ", "働き", "円周方向角度", "勾配",
                                             "勾配角度", "斜長", "円周長さ", "屋根面積"}));
  EXPECT_EQ(shapes[7]["columns"][0]["symbol"], "Rout");
  EXPECT_EQ(shapes[7]["columns"][0]["name"], "ｱｰﾁ外側半径");  // half-width katakana as printed
}

}  // namespace
}  // namespace roof::web
