#include "menu/program_table.h"

namespace menu {

// Each line is 30 bytes in Shift JIS; "円　錐" holds a full-width space, "ｱｰﾁ" is half-width.
const std::array<MenuEntry, 8> kPrograms = {{
    {"  1 .. ドーム屋根 (半球面形)  ", "CAPFULL.EXE"},
    {"  2 .. ドーム屋根 (球帯形状)  ", "CAPZONE.EXE"},
    {"  3 .. 円　錐屋根 (完全円錐)  ", "CONEFULL.EXE"},
    {"  4 .. 円　錐屋根 (円錐台形)  ", "CONECUT.EXE"},
    {"  5 .. アーチ屋根 (完全ｱｰﾁ)   ", "VLTFULL.EXE"},
    {"  6 .. アーチ屋根 (球帯ｱｰﾁ)   ", "VLTZONE.EXE"},
    {"  7 .. ドーナツ屋根(山形断面) ", "RINGGBL.EXE"},
    {"  8 .. ドーナツ屋根(ｱｰﾁ断面 ) ", "RINGVLT.EXE"},
}};

const char* program_file(int choice) {
  if (choice < 1 || choice > static_cast<int>(kPrograms.size())) return nullptr;
  return kPrograms[static_cast<std::size_t>(choice - 1)].file;
}

}  // namespace menu
