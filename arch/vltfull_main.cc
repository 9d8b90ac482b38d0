// VLTFULL: the roof area of a complete barrel-arch roof.
#include "arch/vltfull.h"
#include "arch/vltfull_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("VLTFULL");
  clear_screen();
  show_banner(kVltFullTitle);
  Real L1 = prompt_positive(102, "  半弦長 L1(mm)を入力: ");
  Real H = prompt_positive(103, "  高  さ H(mm)を入力: ");
  Real L0 = prompt_positive(104, "  桁行長 L0(mm)を入力: ");
  Real W{182.0f};
  Real L = prompt_positive(106, "  板長さ L(mm)を入力: ");
  Real m = prompt_positive(107, "  最小勾配を入力: ");
  VltFull c = compute_vltfull(L1, H, L0, m);
  report_vltfull(L1, c.Lc, c.R, H, L0, W, L, m, c.F, c.C, c.S1, c.S2);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
