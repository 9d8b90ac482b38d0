/*
 * Prints a finished calculation: no value is worked out here, so the caller runs compute_ringvlt
 * first and passes its results in. report_ringvlt settles the destination and hands the opened
 * channel to write_ringvlt_report, which lays out the typed values and then the results as
 * fixed-width records.
 */
#include "ring/ringvlt_report.h"

#include "frame/report_destination.h"

namespace roof {

// All fourteen values share one type and go by position, so the compiler does not notice two that
// are swapped. D, Lc and Rarc come before H here, unlike the order in which the dialog asks.
void report_ringvlt(const Real& Rout, const Real& Rcnt, const Real& Rint, const Real& D,
                    const Real& Lc, const Real& Rarc, const Real& H, const Real& W, const Real& L,
                    const Real& C, const Real& S1, const Real& S2, const Real& m, const Real& A) {
  Destination destination =
      ask_destination(" 「計算条件」を印字しますか？", "   (1..印字する  2..印字しない): ");
  Channel& out = prepare_destination(destination, " 用紙をセットして下さい");
  write_ringvlt_report(out, Rout, Rcnt, Rint, D, Lc, Rarc, H, W, L, C, S1, S2, m, A);
}

void write_ringvlt_report(Channel& out, const Real& Rout, const Real& Rcnt, const Real& Rint,
                          const Real& D, const Real& Lc, const Real& Rarc, const Real& H,
                          const Real& W, const Real& L, const Real& C, const Real& S1,
                          const Real& S2, const Real& m, const Real& A) {
  write_report(out, kRingVltTitle, [&] {
    // One record a line.
    // clang-format off
    write_records(out, 312, {
        "0", X(1), "*** 入力データ ***", kRecordBreak,
        "0", X(5), "ｱｰﾁ外側半径:", F(10, 3, Rout), X(3), "ｱｰﾁ中心半径:", F(10, 3, Rcnt), X(3),
            "(mm)", kRecordBreak,
        " ", X(5), "ｱｰﾁ内側半径:", F(10, 3, Rint), X(3), "(mm)"});
    write_records(out, 313, {
        " ", X(5), "ｱ-ﾁ半弦長:", X(2), F(10, 3, D), X(3), "高さ:", F(10, 3, H), X(3), "(mm)",
            kRecordBreak,
        " ", X(5), "働き幅: 　", X(2), F(10, 3, W), X(3), "(mm)", kRecordBreak,
        " ", X(5), "最小勾配値:", X(2), F(9, 3, m), X(3), "(syosu)"});
    write_records(out, 314, {
        " ", X(5), "円周方向角度：", F(8, 3, A), X(3), "(度)", kRecordBreak});
    // For a minimum slope steeper than the whole arch, compute_ringvlt sets Lc to D and L to 0.
    // The worked ring with m = 2 then shows 3000.000 as the crown half-chord and .000 as the flow
    // length.
    write_records(out, 315, {
        " ", X(1), "*** 計算結果 ***", kRecordBreak,
        "0", X(5), "計算半径:", F(10, 3, Rarc), X(3), "頂部半弦長:", F(10, 3, Lc), X(2), "(mm)",
            kRecordBreak,
        " ", X(5), "流れ長さ:", F(10, 3, L), X(3), "円周長さ:", X(2), F(10, 3, C), X(2), "(mm)"});
    write_records(out, 316, {
        " ", X(5), "内側断面"});
    // Eight columns with three decimals hold areas up to 9999.999 m2. A larger one, such as 19111,
    // fills its field with asterisks.
    write_records(out, 317, {
        " ", X(5), "屋根面積:", X(2), F(8, 3, S1), X(3), "(m2)(頂部を除く)", kRecordBreak,
        " ", X(5), "屋根面積:", X(2), F(8, 3, S2), X(3), "(m2)(頂部を含む)"});
    // clang-format on
  });
}

}  // namespace roof
