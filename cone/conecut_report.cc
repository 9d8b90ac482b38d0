/*
 * Prints the input and results of one truncated cone. report_conecut prepares the destination and
 * picks the channel, then write_conecut_report lays out the records there without asking anything.
 */
#include "cone/conecut_report.h"

#include "frame/report_destination.h"

namespace roof {

// choice and unit must come from the same answer, as in the main routine. With choice 1 and unit 0
// the printer would be prepared but the records would go to the console.
void report_conecut(const int& choice, const int& unit, const Real& R1, const Real& R2,
                    const Real& H, const Real& W, const Real& S, const Real& D, const Real& L,
                    const Real& C, const Real& AREA, const Real& A) {
  Channel& opened =
      prepare_destination(static_cast<Destination>(choice), " 用紙をセットして下さい．");
  // The choice opens the destination; the records go to the channel of the unit.
  Channel& out = unit == unit_of(Destination::printer) ? opened : console_channel();
  write_conecut_report(out, R1, R2, H, W, S, D, L, C, AREA, A);
}

void write_conecut_report(Channel& out, const Real& R1, const Real& R2, const Real& H,
                          const Real& W, const Real& S, const Real& D, const Real& L, const Real& C,
                          const Real& AREA, const Real& A) {
  // One record a line.
  // clang-format off
  write_report(out, kConeCutTitle, [&] {
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        " ", X(5), "底面半径:", F(10, 3, R1), X(3), "上面半径:", F(10, 3, R2), X(3), "高さ:", F(10, 3, H), X(2), "(mm)", kRecordBreak,
        " ", X(5), "働き幅：", X(1), F(10, 3, W), X(4), "(mm)"});
    write_records(out, 313, {
        " ", X(5), "円周方向角度：", F(7, 3, A), X(2), "(度)", kRecordBreak});
    // F(7, 3) holds slopes up to 999.999. Radii 1000 and 999 with height 1000 give a slope of
    // 1000, which needs eight characters, so the field prints as asterisks.
    write_records(out, 314, {
        " ", X(1), "*** 計算結果 ***", kRecordBreak,
        " ", X(5), "勾  配:", X(3), F(7, 3, S), X(3), "(syosu)", X(2), "勾配角度:", F(7, 4, D), X(3), "(deg.)", kRecordBreak,
        " ", X(5), "斜  長:", F(10, 3, L), X(3), "円周長さ:", F(10, 3, C), X(3), "(mm)"});
    write_records(out, 315, {
        " ", X(5), "屋根面積:", F(8, 3, AREA), X(3), "(m2)"});
  });
  // clang-format on
}

}  // namespace roof
