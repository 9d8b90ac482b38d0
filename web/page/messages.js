// Why a value is not taken, in Japanese: the reasons of the server's error rows, as the dialog
// would ask again or end.

// The checks after which the dialog asks for the value again.
const askAgain = {
  'must be greater than 0': '0 より大きい値を入力してください。',
  'must exceed 0.1 R': '円錐高さ H は円錐半径 R の 1/10 より大きくしてください。',
  'must be below R1': '上面半径 R2 は底面半径 R1 より小さくしてください。',
  'must be below Rout': '中心半径 Rcnt は外側半径 Rout より小さくしてください。',
  'must be below Rcnt': '内側半径 Rint は中心半径 Rcnt より小さくしてください。',
  'is missing': '値を入力してください。',
};

// The values that end the dialog with a failure report: its reason, and what it means.
const endsDialog = [
  ['is longer than 10 columns', '10 桁を超える値は入力できません。'],
  ['is not a number: two points before a digit', '数値ではありません（小数点が二つ）。'],
  ['is beyond the largest 32-bit real', '値が大きすぎます（32 ビット実数の範囲外）。'],
  ['is not a number', '数値ではありません。'],
];

// The Japanese message for the reason of an error row about the value `symbol`.
export function valueMessage(symbol, reason) {
  const why = reason.startsWith(symbol + ' ') ? reason.slice(symbol.length + 1) : reason;
  if (askAgain[why]) return askAgain[why];
  for (const [start, text] of endsDialog) {
    if (why.startsWith(start)) return `${text} ${why}`;
  }
  return why;
}

// A fault of the computation: the dialog's failure report.
export function computationMessage(reason) {
  return `計算できません（演算エラー）: ${reason}`;
}
