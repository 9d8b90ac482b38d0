// RINGVLT: the roof area of a ring roof with an arched section, or a sector of one.
#include "frame/console_dialog.h"
#include "ring/ringvlt.h"
#include "ring/ringvlt_report.h"

int main() {
  using namespace roof;
  begin_program("RINGVLT");
  clear_screen();
  show_banner(kRingVltTitle);
  Real Rout = prompt_positive(102, kRingVltPrompts[0]);
  Real Rcnt;
  do {
    Rcnt = prompt_positive(103, kRingVltPrompts[1]);
  } while (!ringvlt_centre_radius_accepted(Rout, Rcnt));
  Real Rint = prompt_positive(104, kRingVltPrompts[2]);
  Real H = prompt_positive(105, kRingVltPrompts[3]);
  Real W{180.5f};
  Real m = prompt_positive(106, kRingVltPrompts[4]);
  Real A = prompt_positive(107, kRingVltPrompts[5]);
  RingVlt r = compute_ringvlt(Rout, Rcnt, H, m, A);
  report_ringvlt(Rout, Rcnt, Rint, r.D, r.Lc, r.Rarc, H, W, r.L, r.C, r.S1, r.S2, m, A);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
