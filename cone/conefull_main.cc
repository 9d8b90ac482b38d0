// CONEFULL: the roof area of a complete cone, or a sector of one.
#include "cone/conefull.h"
#include "cone/conefull_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("CONEFULL");
  clear_screen();
  show_banner(kConeFullTitle);
  Real R = prompt_positive(102, kConeFullPrompts[0]);
  Real H;
  do {
    H = prompt_positive(103, kConeFullPrompts[1]);
  } while (!conefull_height_accepted(R, H));
  Real W{180.5f};
  Real A = prompt_positive(105, kConeFullPrompts[2]);
  ConeFull c = compute_conefull(R, H, A);
  report_conefull(R, H, W, c.S, c.D, c.L, c.C, c.AREA, A);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
