// CAPZONE: the roof area of a dome shaped as a spherical zone, or a sector of one.
#include "dome/capzone.h"
#include "dome/capzone_report.h"
#include "frame/console_dialog.h"
#include "frame/report_destination.h"

int main() {
  using namespace roof;
  begin_program("CAPZONE");
  clear_screen();
  show_banner(kCapZoneTitle);
  Real R1 = prompt_positive(102, kCapZonePrompts[0]);
  Real R2 = prompt_positive(103, kCapZonePrompts[1]);
  Real H = prompt_positive(104, kCapZonePrompts[2]);
  Real W{180.5f};
  Real A = prompt_positive(106, kCapZonePrompts[3]);
  CapZone z = compute_capzone(R1, R2, H, A);
  Destination choice =
      ask_destination(" 「計算条件」を印字しますか？", "   (1..印字する   2..印字しない): ");
  int unit = unit_of(choice);
  report_capzone(choice, unit, R1, R2, z.R, H, W, z.FLOW, z.C, z.AREA, A);
  pause_with_text(401, " どれかのキーを押すと、メニューに戻ります。");
  stop_run();
}
