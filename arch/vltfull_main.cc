// VLTFULL: the roof area of a complete barrel-arch roof.
#include "arch/vltfull.h"
#include "arch/vltfull_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("VLTFULL");
  clear_screen();
  show_banner(kVltFullTitle);
  Real L1 = prompt_positive(102, kVltFullPrompts[0]);
  Real H = prompt_positive(103, kVltFullPrompts[1]);
  Real L0 = prompt_positive(104, kVltFullPrompts[2]);
  Real W{182.0f};
  Real L = prompt_positive(106, kVltFullPrompts[3]);
  Real m = prompt_positive(107, kVltFullPrompts[4]);
  // W and L take no part in the computation and go only to the report. A result too large for a
  // Real ends the program here, before the report is started.
  VltFull c = compute_vltfull(L1, H, L0, m);
  report_vltfull(L1, c.Lc, c.R, H, L0, W, L, m, c.F, c.C, c.S1, c.S2);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
