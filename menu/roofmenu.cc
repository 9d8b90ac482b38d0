// ROOFMENU: the menu launcher of the roof-area suite. Shows the menu, starts the calculation
// program of the chosen number, waits for it and shows the menu again, until the choice is 9.
#include <string>

#include "menu/menu_choice.h"
#include "menu/menu_screen.h"
#include "menu/program_table.h"
#include "platform/command.h"
#include "platform/console.h"

namespace {

// The input line holds at most this many characters; the rest of a longer line is dropped.
constexpr std::size_t kInputLineChars = 9;

// Writes a screen and flushes it, so it is visible before the launcher waits for a line or for a
// started program.
void show(const std::string& screen) {
  platform::console_write(screen);
  platform::console_flush();
}

}  // namespace

int main() {
  platform::init_process();
  for (;;) {
    show(menu::menu_screen());
    std::string line;
    // With no more input to read, the suite ends as if 9 had been typed; waiting would hang.
    if (platform::console_read_line(line, kInputLineChars) != platform::LineRead::line) break;
    int choice = menu::menu_choice(line);
    if (choice == menu::kEndChoice) break;
    // A choice outside the table is no program: the menu comes back without a message.
    if (const char* file = menu::program_file(choice)) platform::run_program(file);
  }
  show(menu::end_screen());
  return 0;
}
