// Why a value is not taken, in Japanese: the reasons of the server's error rows, as the dialog
// would ask again or end, and the values that the page refuses before the server reads them. And
// the warning on a value that is taken but may not be what was meant.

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
    if (!why.startsWith(start)) continue;
    // The failure code of the dialog's report, for whoever reports it.
    const code = why.match(/\((F\d{4})\)$/)?.[1];
    return code ? `${text}（${code}）` : text;
  }
  return why;
}

// The dialog's field: ten columns, ended early at a comma, blanks and tabs skipped wherever they
// stand, zeros skipped until another character is kept. The characters that count of a typed value.
function keptByDialog(typed) {
  let kept = '';
  for (const c of typed.slice(0, 10)) {
    if (c === ',') break;
    if (c === ' ' || c === '\t' || (c === '0' && kept === '')) continue;
    kept += c;
  }
  return kept;
}

// The kept characters as a number is written, where they are one ("0" for no digits at all, as the
// dialog reads them); else as they are.
function readingText(kept) {
  if (/^[+-]?\.?$/.test(kept)) return '0';
  const real = /^([+-]?(?:\d+\.?\d*|\.\d+))(?:[ED]([+-]?\d+)|([+-]\d+))?$/i.exec(kept);
  const value = real && Number(`${real[1]}e${real[2] ?? real[3] ?? 0}`);
  return real && Number.isFinite(value) && !/e/.test(String(value)) ? String(value) : kept;
}

// A value whose comma or blank between digits the dialog would read otherwise than it looks: a
// comma ends the field ("3,000" is 3) and a blank is skipped ("1 2" is 12). Why the page refuses
// it, with how it would be read and what to type; null for a value without one.
export function misreadMessage(typed) {
  if (!/\d[ \t,]+\d/.test(typed)) return null;
  const shown = typed.trim();
  const read = `${shown} は ${readingText(keptByDialog(typed))} と読まれます。`;
  const squeezed = shown.replace(/[ \t]/g, '');
  // One comma, not before a group of three digits, or after a zero alone: a decimal comma.
  const decimal = /^([+-]?\d*),(\d+)$/.exec(squeezed);
  if (decimal && (decimal[2].length !== 3 || /^[+-]?0*$/.test(decimal[1]))) {
    return `${read}小数点には「.」を使い、${decimal[1]}.${decimal[2]} と入力してください。`;
  }
  return `${read}桁区切りは付けずに ${squeezed.replace(/,/g, '')} と入力してください。`;
}

// An angle around the circle of more than a whole turn: computed as typed, with a warning.
export function angleWarning(degrees) {
  if (!(degrees > 360)) return null;
  return `注意：${degrees} 度は 360 度（1 周）を超えています。屋根が円を 1 周より多く覆うものとして計算しました。`;
}

// The kinds of the faults of the computation, as the failure report names them.
const arithmeticFaults = {'invalid': '無効な演算', 'divide by 0': 'ゼロ除算', 'overflow': 'オーバーフロー'};
const functionErrors = {DOMAIN: 'の引数が定義域外', SING: 'の特異点', OVERFLOW: 'のオーバーフロー', TLOSS: 'の精度の喪失'};

// A fault of the computation, the dialog's failure report ("M6104: MATH - floating-point error:
// overflow (statement 203)"): its kind, then its code and statement for whoever reports it.
export function computationMessage(reason) {
  const fault = /^(M\d{4}): MATH - (?:floating-point error: (.+)|(\w+): (\w+) error) \(statement (\d+)\)$/
      .exec(reason);
  const kind = fault &&
      (fault[2] ? arithmeticFaults[fault[2]] : functionErrors[fault[4]] && `${fault[3]} ${functionErrors[fault[4]]}`);
  if (!kind) return `計算できません（演算エラー）。（${reason}）`;
  return `計算できません（演算エラー：${kind}）。（${fault[1]}、文 ${fault[5]}）`;
}

// The estimate's reason for a row whose area is printed as overflow fill, which prices nothing.
const areaOverflow = /^the area is printed as (\S+): no amount$/;

// Why a row does not compute, as the form says it: the error object of ROOFCALC's json for the
// row (error_column, error), `inputs` the shape's typed values. {symbol, why}: the symbol of the
// value at fault, '' for the computation.
export function rowError(inputs, row) {
  if (row.error_column === 0) {
    const fill = areaOverflow.exec(row.error)?.[1];
    const why = fill ? `面積が印字の桁に収まらないため（${fill}）、金額を計算できません。値を見直してください。`
        : computationMessage(row.error);
    return {symbol: '', why};
  }
  const column = inputs[row.error_column - 1];
  return column ? {symbol: column.symbol, why: valueMessage(column.symbol, row.error)} : {symbol: '', why: row.error};
}
