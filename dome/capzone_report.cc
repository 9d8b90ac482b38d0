/*
 * Prints the figures of one finished zone as a report. report_capzone gets the channel for the
 * chosen destination and hands the values on to write_capzone_report, which gives write_report the
 * title and a callback that emits the record groups. Nothing is calculated here.
 */
#include "dome/capzone_report.h"

namespace roof {

void report_capzone(const Destination& choice, [[maybe_unused]] const int& unit, const Real& R1,
                    const Real& R2, const Real& R, const Real& H, const Real& W, const Real& FLOW,
                    const Real& C, const Real& AREA, const Real& A) {
  Channel& out = prepare_destination(choice, " 用紙をセットして下さい");
  write_capzone_report(out, R1, R2, R, H, W, FLOW, C, AREA, A);
}

void write_capzone_report(Channel& out, const Real& R1, const Real& R2, const Real& R,
                          const Real& H, const Real& W, const Real& FLOW, const Real& C,
                          const Real& AREA, const Real& A) {
  write_report(out, kCapZoneTitle, [&] {
    // One record a line, as the report shows them.
    // clang-format off
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        "0", X(5), "下側半弦長:", F(10, 3, R1), X(3), "上側半弦長:", F(10, 3, R2), X(2), "(mm)",
            kRecordBreak,
        " ", X(5), "高  さ:　　", F(10, 3, H), X(3), "働き幅:　　", F(10, 3, W), X(2), "(mm)"});
    write_records(out, 313, {
        " ", X(5), "円周方向角度：", F(7, 3, A), X(3), "(度)", kRecordBreak});
    // Field widths are fixed. R1 5000, R2 4000 and H 1 give a radius near 4500000 mm, which needs
    // 11 characters with three decimals, so F(10, 3) prints ten asterisks.
    write_records(out, 314, {
        " ", X(1), "*** 計算結果 ***", kRecordBreak,
        "0", X(5), "計算半径:", F(10, 3, R), X(3), "(mm)", kRecordBreak,
        " ", X(5), "流れ長さ:", F(10, 3, FLOW), X(3), "円周長さ:", F(10, 3, C), X(3), "(mm)"});
    write_records(out, 315, {
        " ", X(5), "屋根面積:", X(2), F(8, 3, AREA), X(3), "(m2)"});
    // clang-format on
  });
}

}  // namespace roof
