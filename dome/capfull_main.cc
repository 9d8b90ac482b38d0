// CAPFULL: the roof area of a dome shaped as a spherical cap, or a sector of one.
#include "dome/capfull.h"
#include "dome/capfull_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("CAPFULL");
  clear_screen();
  show_banner(kCapFullTitle);
  Real R1 = prompt_positive(102, kCapFullPrompts[0]);
  Real H = prompt_positive(103, kCapFullPrompts[1]);
  Real W{180.5f};
  Real m = prompt_positive(105, kCapFullPrompts[2]);
  Real A = prompt_positive(106, kCapFullPrompts[3]);
  CapFull c = compute_capfull(R1, H, m, A);
  report_capfull(R1, c.Lc, c.R, H, W, c.FLOW, c.C, c.AREA1, c.AREA2, m, A);
  pause_with_text(401, " どれかのキーを押すと、メニューに戻ります。");
  stop_run();
}
