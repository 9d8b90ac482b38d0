// VLTZONE: the roof area of a barrel-arch roof with its crown cut off.
#include "arch/vltzone.h"
#include "arch/vltzone_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("VLTZONE");
  clear_screen();
  show_banner(kVltZoneTitle);
  Real L1 = prompt_positive(102, "  下側・半弦長 L1(mm)を入力: ");
  Real L2 = prompt_positive(103, "  上側・半弦長 L2(mm)を入力: ");
  Real H = prompt_positive(104, "  高 さ H(mm)を入力: ");
  Real L0 = prompt_positive(105, "  桁行長さ L0(mm)を入力: ");
  Real W{182.0f};
  Real L = prompt_positive(107, "  板長さ L(mm)を入力: ");
  VltZone c = compute_vltzone(L1, L2, H, L0);
  report_vltzone(L1, L2, c.R, H, L0, W, L, c.F, c.S1, c.S2);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
