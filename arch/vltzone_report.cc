/*
 * Puts the figures of one already computed arch into a fixed report layout, without calculating
 * anything. The dialog path asks for a destination, gets a channel from the answer and passes it
 * to the writer. ROOFCALC's arch code calls the writer directly with its own channel, so both
 * paths share one layout.
 */
#include "arch/vltzone_report.h"

#include "frame/report_destination.h"

namespace roof {

void report_vltzone(const Real& L1, const Real& L2, const Real& R, const Real& H, const Real& L0,
                    const Real& W, const Real& L, const Real& F, const Real& S1, const Real& S2) {
  Destination destination =
      ask_destination(" 「計算条件」の印字をしますか？", "   (1..印字する   2..印字しない): ");
  Channel& out = prepare_destination(destination, " 用紙をセットして下さい");
  write_vltzone_report(out, L1, L2, R, H, L0, W, L, F, S1, S2);
}

void write_vltzone_report(Channel& out, const Real& L1, const Real& L2, const Real& R,
                          const Real& H, const Real& L0, const Real& W, const Real& L,
                          const Real& F, const Real& S1, const Real& S2) {
  // The flow length F hides the edit item F here, hence roof::F. One record a line.
  // clang-format off
  write_report(out, kVltZoneTitle, [&] {
    // Each record opens with a carriage control string in the Fortran manner: "0" leaves a blank
    // line first, " " goes to the next line. kRecordBreak stands between records, so the last one
    // in a call has none.
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        "0", X(5), "下側半弦長:", roof::F(10, 3, L1), X(3), "高さ:", X(2), roof::F(10, 3, H), X(3), "(mm)", kRecordBreak,
        " ", X(5), "上側半弦長:", roof::F(10, 3, L2), X(3), "(mm)", kRecordBreak,
        " ", X(5), "働き幅:　　", roof::F(10, 3, W), X(3), "板長:", X(2), roof::F(10, 3, L), X(3), "(mm)", kRecordBreak,
        " ", X(5), "桁行長:　　", roof::F(10, 3, L0), X(3), "(mm)", X(3)});
    write_records(out, 313, {
        "0", X(1), "*** 計算結果 ***", kRecordBreak,
        "0", X(5), "計算半径:", roof::F(10, 3, R), X(3), "流れ長さ:", roof::F(10, 3, F), X(3), "(mm)"});
    write_records(out, 314, {
        " ", X(5), "屋根面積:", X(2), roof::F(8, 3, S1), X(3), "(m2)(頂部を除く)", kRecordBreak,
        " ", X(5), "屋根面積:", X(2), roof::F(8, 3, S2), X(3), "(m2)(頂部を含む)"});
  });
  // clang-format on
}

}  // namespace roof
