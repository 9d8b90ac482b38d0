// RINGGBL: the roof area of a ring roof with a gable section, or a sector of one.
#include "frame/console_dialog.h"
#include "ring/ringgbl.h"
#include "ring/ringgbl_report.h"

int main() {
  using namespace roof;
  begin_program("RINGGBL");
  clear_screen();
  show_banner(kRingGblTitle);
  Real Rout = prompt_positive(102, "  外側半径 Rout(mm)を入力：");
  Real Rcnt;
  do {
    Rcnt = prompt_positive(103, "  中心半径 Rcnt(mm)を入力：");
  } while (!ringgbl_centre_radius_accepted(Rout, Rcnt));
  Real Rint;
  do {
    Rint = prompt_positive(104, "  内側半径 Rint(mm)を入力：");
  } while (!ringgbl_inner_radius_accepted(Rcnt, Rint));
  Real H1 = prompt_positive(105, "  外側断面高さ H1(mm)を入力：");
  Real H2 = prompt_positive(106, "  内側断面高さ H2(mm)を入力：");
  Real W{180.5f};
  Real A = prompt_positive(107, "  円周方向角度(度)を入力：");
  Real F = ringgbl_share(A);
  report_ringgbl(Rout, Rcnt, Rint, H1, H2, W, A, F);
  pause_with_text(401, " どれかのキーを押すとメニューに戻ります。");
  stop_run();
}
