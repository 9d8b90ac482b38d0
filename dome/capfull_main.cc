// CAPFULL: the roof area of a dome shaped as a spherical cap, or a sector of one.
#include "dome/capfull.h"
#include "dome/capfull_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("CAPFULL");
  clear_screen();
  show_banner(kCapFullTitle);
  Real R1 = prompt_positive(102, "  下側・半弦長 R1(mm)を入力:");
  Real H = prompt_positive(103, "  高さ H(mm)を入力：");
  Real W{180.5f};
  Real m = prompt_positive(105, "  最小勾配を入力：");
  Real A = prompt_positive(106, "  円周方向角度(度)を入力：");
  CapFull c = compute_capfull(R1, H, m, A);
  report_capfull(R1, c.Lc, c.R, H, W, c.FLOW, c.C, c.AREA1, c.AREA2, m, A);
  pause_with_text(401, " どれかのキーを押すと、メニューに戻ります。");
  stop_run();
}
