/*
 * Asks where the report of a complete cone should go, prepares that destination and writes the
 * records to it. The question is asked here, after the caller has computed the results, so the
 * caller passes only values.
 */
#include "cone/conefull_report.h"

#include "frame/report_destination.h"

namespace roof {

void report_conefull(const Real& R, const Real& H, const Real& W, const Real& S, const Real& D,
                     const Real& L, const Real& C, const Real& AREA, const Real& A) {
  Destination destination =
      ask_destination(" 「計算条件」を印字しますか？", "   (1..印字する   2..印字しない): ");
  Channel& out = prepare_destination(destination, " 用紙をセットして下さい");
  write_conefull_report(out, R, H, W, S, D, L, C, AREA, A);
}

void write_conefull_report(Channel& out, const Real& R, const Real& H, const Real& W, const Real& S,
                           const Real& D, const Real& L, const Real& C, const Real& AREA,
                           const Real& A) {
  // One record a line.
  // clang-format off
  write_report(out, kConeFullTitle, [&] {
    // Control "0" leaves a blank line above its record, while " " just moves to the next line.
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        "0", X(5), "半径:", F(10, 3, R), X(3), "高さ:", F(10, 3, H), X(2), "働き:", F(10, 3, W), X(2), "(mm)"});
    // The closing kRecordBreak leaves an empty last record, which separates the input data from
    // the results heading.
    write_records(out, 313, {
        " ", X(5), "円周方向角度：", F(7, 3, A), X(3), "(度)", kRecordBreak});
    write_records(out, 314, {
        " ", X(1), "*** 計算結果 ***", kRecordBreak,
        "0", X(5), "勾  配:", X(3), F(7, 3, S), X(3), "(syosu)", X(2), "勾配角度:", F(7, 4, D), X(3), "(deg.)", kRecordBreak,
        " ", X(5), "斜  長:", F(10, 3, L), X(3), "円周長さ:", F(10, 3, C), X(3), "(mm)"});
    write_records(out, 315, {
        " ", X(5), "屋根面積:", F(8, 3, AREA), X(3), "(m2)"});
  });
  // clang-format on
}

}  // namespace roof
