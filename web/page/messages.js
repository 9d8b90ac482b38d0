// Why a value is not taken, in Japanese: the server's error rows by their codes, as the dialog
// would ask again or end, the values that the page refuses before the server reads them, and the
// server's refusals by their codes. And the warning on a value that is taken but may not be what
// was meant. No English of the server's is read: a code the page has no text of shows it as it is.

// The checks after which the dialog asks for the value again, by the code of the server's error row.
const askAgain = {
  not_positive: '0 より大きい値を入力してください。',
  h_too_low: '円錐高さ H は円錐半径 R の 1/10 より大きくしてください。',
  r2_not_below_r1: '上面半径 R2 は底面半径 R1 より小さくしてください。',
  rcnt_not_below_rout: '中心半径 Rcnt は外側半径 Rout より小さくしてください。',
  rint_not_below_rcnt: '内側半径 Rint は中心半径 Rcnt より小さくしてください。',
  missing: '値を入力してください。',
};

// The values that end the dialog with a failure report, by its code: what it means. The dialog's
// own failure codes (F....) are said after it, for whoever reports it.
const endsDialog = {
  too_many_columns: '10 桁を超える値は入力できません。',
  F6102: '数値ではありません（小数点が二つ）。',
  F6104: '値が大きすぎます（32 ビット実数の範囲外）。',
  F6103: '数値ではありません。',
};

// The Japanese message for an error row about the value `symbol` ({code, error}); the server's
// reason, after the symbol, for a code the page does not know.
export function valueMessage(symbol, row) {
  if (Object.hasOwn(askAgain, row.code)) return askAgain[row.code];
  if (Object.hasOwn(endsDialog, row.code)) {
    return row.code.startsWith('F') ? `${endsDialog[row.code]}（${row.code}）` : endsDialog[row.code];
  }
  return row.error.startsWith(symbol + ' ') ? row.error.slice(symbol.length + 1) : row.error;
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

// The faults of the computation by their code: an arithmetic fault's kind, or what went wrong in
// the function that the error row names.
const arithmeticFaults = {M6101: '無効な演算', M6103: 'ゼロ除算', M6104: 'オーバーフロー'};
const functionErrors = {M6201: 'の引数が定義域外', M6202: 'の特異点', M6203: 'のオーバーフロー', M6205: 'の精度の喪失'};

// A fault of the computation, an error row with the code, statement and function of the dialog's
// failure report: its kind, then its code and statement for whoever reports it.
export function computationMessage(row) {
  const kind = Object.hasOwn(arithmeticFaults, row.code) ? arithmeticFaults[row.code]
      : Object.hasOwn(functionErrors, row.code) && row.function ? `${row.function} ${functionErrors[row.code]}` : null;
  if (!kind || !row.statement) return `計算できません（演算エラー）。（${row.error}）`;
  return `計算できません（演算エラー：${kind}）。（${row.code}、文 ${row.statement}）`;
}

// A roof priced by its panels or their metres that has none to take off.
const noTakeoff = 'この屋根には拾うパネルがありません（円/枚・円/m では計算できません）。単価の単位を 円/m² にしてください。';

// Why a row does not compute, as the form says it: the server's error object for the row
// (error_column, error, code and what the code is about), `inputs` the shape's typed values.
// {symbol, why}: the symbol of the value at fault, '' for the computation.
export function rowError(inputs, row) {
  if (row.error_column === 0) {
    const why = row.code === 'no_amount'
        ? `面積が印字の桁に収まらないため（${row.printed}）、金額を計算できません。値を見直してください。`
        : row.code === 'no_takeoff' ? noTakeoff : computationMessage(row);
    return {symbol: '', why};
  }
  const column = inputs[row.error_column - 1];
  return column ? {symbol: column.symbol, why: valueMessage(column.symbol, row)} : {symbol: '', why: row.error};
}

// What the fields of an estimate are called on the page, by the names of the server's refusals.
const fieldNames = {name: '名称', client: '客先', site: '現場', date: '日付', notes: '備考', tax_rate: '消費税率',
                    honorific: '敬称', valid_until: '有効期限', payment_terms: '支払条件', construction_period: '工期',
                    company: '会社名', address: '住所', tel: 'TEL', fax: 'FAX', person: '担当者', registration: '登録番号',
                    date_style: '日付の表記'};
const rowFieldNames = {label: '名称', values: '値', count: '数量', unit_price: '単価', quantity: '数量', unit: '単位'};

// The field of a refusal as the page calls it ("rows[2].label": "3 番の名称"), or null.
function fieldName(field) {
  if (typeof field !== 'string') return null;
  if (Object.hasOwn(fieldNames, field)) return fieldNames[field];
  const row = /^rows\[(\d+)\]\.(\w+)/.exec(field);
  return row && Object.hasOwn(rowFieldNames, row[2]) ? `${Number(row[1]) + 1} 番の${rowFieldNames[row[2]]}` : null;
}

// 507: the server's disk is full. The page asks again, since the change saves once there is room.
export const diskFull = 'サーバーのディスクがいっぱいです。空きができしだい保存します（保存済みの内容は残っています）。';
const keyMissing = 'このアドレスでは開けません。ROOFWEB が起動時に表示したアドレス（?key= の付いたもの）を開いてください。';

// A field refused for its form: the registration number by what is wrong with it, the others by
// their names.
function badField({field, error}) {
  if (field === 'registration') {
    const digit = /check digit must be (\d)/.exec(error ?? '');
    return digit ? `登録番号の検査数字（T の次の数字）が合いません。法人番号からは ${digit[1]} になります。`
                 : '登録番号は T と 13 桁の数字で入力してください（例：T7000012050002）。';
  }
  return fieldName(field) && `${fieldName(field)}の値が正しくありません。`;
}

// The seal's bounds: a PNG file of at most `limit` bytes.
export const notPng = '社印は PNG 形式の画像を選んでください。';
export const sealTooLarge = (limit) => `社印の画像が大きすぎます（${Math.floor(limit / 1024)} KB まで）。`;

// The Japanese of a refusal by its code, with the field and bound it names; null for a code the
// page has no text of, which then shows the server's own reason.
const refusals = {
  text_too_long: ({field, limit}) => fieldName(field) && `${fieldName(field)}は ${limit} 文字以内で入力してください。`,
  text_nul: ({field}) => fieldName(field) && `${fieldName(field)}に使えない文字（NUL）が含まれています。`,
  too_many_rows: ({limit}) => `行が多すぎます（${limit} 行まで）。`,
  amount_too_large: ({limit}) => `金額が大きすぎます（金額・小計・合計は ${Number(limit).toLocaleString('ja-JP')} 円まで）。`,
  negative_total: () => '値引きが請求額を超えるため保存できません（見積の合計が 0 円未満になります）。値引きの単価か数量を見直してください。',
  disk_full: () => diskFull,
  bad_field: badField,
  not_png: () => notPng,
  seal_too_large: ({limit}) => sealTooLarge(limit),
  key_needed: () => keyMissing,
  key_wrong: () => keyMissing,
};

// The message of a refused request's answer ({error, code, ...details}): the page's Japanese for its
// code, or the server's English reason.
export function refusalMessage(answer) {
  const text = Object.hasOwn(refusals, answer?.code) ? refusals[answer.code](answer) : null;
  return text || answer?.error;
}
