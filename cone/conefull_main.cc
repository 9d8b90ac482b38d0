// CONEFULL: the roof area of a complete cone, or a sector of one.
#include "cone/conefull.h"
#include "cone/conefull_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("CONEFULL");
  clear_screen();
  show_banner(kConeFullTitle);
  Real R = prompt_positive(102, "  円錐半径 R(mm)を入力：");
  Real H;
  do {
    H = prompt_positive(103, "  円錐高さ H(mm)を入力：");
  } while (!conefull_height_accepted(R, H));
  Real W{180.5f};
  Real A = prompt_positive(105, "  円周方向角度(度)を入力：");
  ConeFull c = compute_conefull(R, H, A);
  report_conefull(R, H, W, c.S, c.D, c.L, c.C, c.AREA, A);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
