/*
 * Prints the input and results of one spherical cap. report_capfull asks for the destination and
 * prepares it, and write_capfull_report then writes the records to the channel it is given.
 */
#include "dome/capfull_report.h"

#include "frame/report_destination.h"

namespace roof {

// All the parameters have the same type, so swapped arguments still compile; keep this order in
// step with the call in the main routine and with write_capfull_report.
void report_capfull(const Real& R1, const Real& Lc, const Real& R, const Real& H, const Real& W,
                    const Real& FLOW, const Real& C, const Real& AREA1, const Real& AREA2,
                    const Real& m, const Real& A) {
  Destination destination =
      ask_destination(" 「計算条件」の印字をしますか？", "   (1..印字する   2..印字しない): ");
  Channel& out = prepare_destination(destination, " 用紙をセットして下さい");
  write_capfull_report(out, R1, Lc, R, H, W, FLOW, C, AREA1, AREA2, m, A);
}

void write_capfull_report(Channel& out, const Real& R1, const Real& Lc, const Real& R,
                          const Real& H, const Real& W, const Real& FLOW, const Real& C,
                          const Real& AREA1, const Real& AREA2, const Real& m, const Real& A) {
  write_report(out, kCapFullTitle, [&] {
    // One record a line, as the report shows them.
    // clang-format off
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        "0", X(5), "下側半弦長:", F(10, 3, R1), X(3), "高さ:", F(10, 3, H), X(3), "(mm)",
            kRecordBreak,
        " ", X(5), "働き幅:　　", F(10, 3, W), X(3), "(mm)", kRecordBreak,
        " ", X(5), "最小勾配値:", F(10, 3, m), X(3), "(syosu)"});
    write_records(out, 313, {
        " ", X(5), "円周方向角度：", F(7, 3, A), X(3), "(度)", kRecordBreak});
    // When the minimum slope is steeper than the roof at its eaves, the crown is the whole roof:
    // Lc equals R1 and FLOW is zero.
    write_records(out, 314, {
        " ", X(1), "*** 計算結果 ***", kRecordBreak,
        "0", X(5), "計算半径:", F(10, 3, R), X(3), "頂部半弦長:", F(10, 3, Lc), X(2), "(mm)",
            kRecordBreak,
        " ", X(5), "流れ長さ:", F(10, 3, FLOW), X(3), "円周長さ:", X(2), F(10, 3, C), X(2),
            "(mm)"});
    // AREA1 leaves the crown out and AREA2 includes it. For R1 1000, H 100, minimum slope 0.5 and
    // 360 degrees the crown covers everything, so AREA1 is zero while AREA2 is about 3.173.
    write_records(out, 315, {
        " ", X(5), "屋根面積:", X(2), F(8, 3, AREA1), X(3), "(m2)(頂部を除く)", kRecordBreak,
        " ", X(5), "屋根面積:", X(2), F(8, 3, AREA2), X(3), "(m2)(頂部を含む)"});
    // clang-format on
  });
}

}  // namespace roof
