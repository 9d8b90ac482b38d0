#include "ring/ringgbl_report.h"

#include "frame/report_destination.h"
#include "ring/ringgbl.h"

namespace roof {

void report_ringgbl(const Real& Rout, const Real& Rcnt, const Real& Rint, const Real& H1,
                    const Real& H2, const Real& W, const Real& A, const Real& F) {
  Destination destination =
      ask_destination(" 「計算条件」を印字しますか？", "   (1..印字する 2..印字しない): ");
  Channel& out = prepare_destination(destination, " 用紙をセットして下さい");
  write_ringgbl_report(out, Rout, Rcnt, Rint, H1, H2, W, A, F);
}

// The parameter F (the share of the full circle) hides the edit item, spelled roof::F here.
void write_ringgbl_report(Channel& out, const Real& Rout, const Real& Rcnt, const Real& Rint,
                          const Real& H1, const Real& H2, const Real& W, const Real& A,
                          const Real& F) {
  write_report(out, kRingGblTitle, [&] {
    // One record a line.
    // clang-format off
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        "0", X(5), "外側半径  :", roof::F(10, 3, Rout), X(3), "内側半径:", roof::F(10, 3, Rint),
            X(3), "(mm)", kRecordBreak,
        " ", X(5), "中心半径  :", roof::F(10, 3, Rcnt), X(3), "働き幅:　", roof::F(10, 3, W),
            X(3), "(mm)", kRecordBreak,
        " ", X(5), "外断面高さ:", roof::F(10, 3, H1), X(3), "内断面高さ:", roof::F(8, 3, H2),
            X(3), "(mm)"});
    write_records(out, 313, {
        " ", X(5), "円周方向角度：", roof::F(7, 3, A), X(3), "(度)", kRecordBreak});
    write_records(out, 314, {
        "0", X(1), "*** 計算結果 ***"});
    // clang-format on
    // The area is worked out only now: a fault in it leaves the report up to this heading.
    RingGblArea a = compute_ringgbl_area(Rout, Rcnt, Rint, H1, H2, F);
    write_records(out, 315, {" ", X(5), "屋根面積:", X(2), roof::F(10, 3, a.AREA), X(3), "(m2)"});
  });
}

}  // namespace roof
