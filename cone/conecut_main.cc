// CONECUT: the roof area of a truncated cone, or a sector of one.
#include "cone/conecut.h"
#include "cone/conecut_report.h"
#include "frame/console_dialog.h"
#include "frame/report_destination.h"

int main() {
  using namespace roof;
  begin_program("CONECUT");
  clear_screen();
  show_banner(kConeCutTitle);
  Real R1 = prompt_positive(102, kConeCutPrompts[0]);
  Real R2;
  // Repeats until R2 is below R1, which keeps the difference R1 - R2, the divisor of the slope and
  // of the cone height, above zero.
  do {
    R2 = prompt_positive(103, kConeCutPrompts[1]);
  } while (!conecut_top_radius_accepted(R1, R2));
  Real H = prompt_positive(104, kConeCutPrompts[2]);
  // Fixed, not asked for; it is printed in the report but takes no part in compute_conecut.
  Real W{180.5f};
  Real A = prompt_positive(106, kConeCutPrompts[3]);
  ConeCut c = compute_conecut(R1, R2, H, A);
  Destination answer =
      ask_destination(" 「計算条件」を印字しますか？", "   (1..印字する 2..印字しない): ");
  int choice = static_cast<int>(answer);
  int unit = unit_of(answer);
  report_conecut(choice, unit, R1, R2, H, W, c.S, c.D, c.L, c.C, c.AREA, A);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
