// RINGGBL: the roof area of a ring roof with a gable section, or a sector of one.
#include "frame/console_dialog.h"
#include "ring/ringgbl.h"
#include "ring/ringgbl_report.h"

int main() {
  using namespace roof;
  begin_program("RINGGBL");
  clear_screen();
  show_banner(kRingGblTitle);
  Real Rout = prompt_positive(102, kRingGblPrompts[0]);
  Real Rcnt;
  do {
    Rcnt = prompt_positive(103, kRingGblPrompts[1]);
  } while (!ringgbl_centre_radius_accepted(Rout, Rcnt));
  Real Rint;
  do {
    Rint = prompt_positive(104, kRingGblPrompts[2]);
  } while (!ringgbl_inner_radius_accepted(Rcnt, Rint));
  Real H1 = prompt_positive(105, kRingGblPrompts[3]);
  Real H2 = prompt_positive(106, kRingGblPrompts[4]);
  Real W{180.5f};
  Real A = prompt_positive(107, kRingGblPrompts[5]);
  Real F = ringgbl_share(A);
  report_ringgbl(Rout, Rcnt, Rint, H1, H2, W, A, F);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
