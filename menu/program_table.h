// The program table: the menu line and the program file of each of the eight roof shapes.
#pragma once

#include <array>

namespace menu {

// One entry of the menu: its line on the screen and the program file it starts.
struct MenuEntry {
  const char* text;  // the menu line, without its line end
  const char* file;  // the program's file name in the current directory, also its argument 0
};

// Choice 1 is the first entry, choice 8 the last.
extern const std::array<MenuEntry, 8> kPrograms;

// The menu line that ends the suite.
inline constexpr int kEndChoice = 9;
inline constexpr const char* kEndText = "  9 .. 終  了  ";

// The program file of a choice, or nullptr when the choice starts no program.
const char* program_file(int choice);

}  // namespace menu
