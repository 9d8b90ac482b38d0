// VLTZONE: the roof area of a barrel-arch roof with its crown cut off.
#include "arch/vltzone.h"
#include "arch/vltzone_report.h"
#include "frame/console_dialog.h"

int main() {
  using namespace roof;
  begin_program("VLTZONE");
  clear_screen();
  show_banner(kVltZoneTitle);
  Real L1 = prompt_positive(102, kVltZonePrompts[0]);
  Real L2 = prompt_positive(103, kVltZonePrompts[1]);
  Real H = prompt_positive(104, kVltZonePrompts[2]);
  Real L0 = prompt_positive(105, kVltZonePrompts[3]);
  Real W{182.0f};
  Real L = prompt_positive(107, kVltZonePrompts[4]);
  VltZone c = compute_vltzone(L1, L2, H, L0);
  report_vltzone(L1, L2, c.R, H, L0, W, L, c.F, c.S1, c.S2);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
