#include "menu/menu_screen.h"

#include "frame/maker_notice.h"
#include "menu/program_table.h"

namespace menu {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Erase display leaves the cursor at the top left; the line end after it keeps the first line
// empty.
std::string cleared_screen() {
  return std::string("\x1b[2J") + kLineEnd;
}

// The title and the maker's notice, the same on both screens.
std::string banner() {
  std::string s;
  s += kLineEnd;
  s += "「屋根面積の計算」(Version 1.00) ";
  s += kLineEnd;
  s += " ";
  s += roof::kMakerNotice;
  s += kLineEnd;
  s += kLineEnd;
  return s;
}

}  // namespace

std::string menu_screen() {
  std::string s = cleared_screen() + banner();
  s += " ***** 面積計算メニュー *****";
  s += kLineEnd;
  s += kLineEnd;
  for (const MenuEntry& entry : kPrograms) {
    s += entry.text;
    s += kLineEnd;
  }
  s += kLineEnd;
  s += kEndText;
  s += kLineEnd;
  s += kLineEnd;
  s += " 番号(1 ... 9)を選択して下さい:";
  return s;
}

std::string end_screen() {
  std::string s = cleared_screen() + banner();
  s += " Program END.";
  s += kLineEnd;
  return s;
}

}  // namespace menu
