// The cases of the browser tests.

// A worked example of each shape, and a value that the dialog asks again for, with the message.
export const shapes = [
  {name: 'CAPFULL', typed: ['5000', '1000', '0.05', '90'], refused: [2, '0', '0 より大きい値を入力してください。']},
  {name: 'CAPZONE', typed: ['3000', '1000', '500', '90'], refused: [0, '-3', '0 より大きい値を入力してください。']},
  {name: 'CONEFULL', typed: ['3000', '1200', '90'],
   refused: [1, '300', '円錐高さ H は円錐半径 R の 1/10 より大きくしてください。']},
  {name: 'CONECUT', typed: ['2500', '500', '1000', '90'],
   refused: [1, '2500', '上面半径 R2 は底面半径 R1 より小さくしてください。']},
  {name: 'VLTFULL', typed: ['5000', '1000', '10000', '1', '0.05'],
   refused: [1, 'abc', '数値ではありません。（F6103）']},
  {name: 'VLTZONE', typed: ['5000', '2000', '1000', '10000', '1'],
   refused: [0, '1E39', '値が大きすぎます（32 ビット実数の範囲外）。（F6104）']},
  {name: 'RINGGBL', typed: ['9000', '6000', '3000', '1500', '1000', '45'],
   refused: [2, '7000', '内側半径 Rint は中心半径 Rcnt より小さくしてください。']},
  {name: 'RINGVLT', typed: ['9000', '6000', '3000', '1500', '.05', '60'],
   refused: [1, '9000', '中心半径 Rcnt は外側半径 Rout より小さくしてください。']},
];

// Values with a comma or a blank between digits, which the dialog reads otherwise than they look:
// refused at their field (by index), saying how the dialog reads them; a value with blanks only
// about it is read as it looks and computes.
export const misread = [
  {shape: 'CONEFULL', typed: ['3,000', '1200', '90'],
   refused: {0: '3,000 は 3 と読まれます。桁区切りは付けずに 3000 と入力してください。'}},
  {shape: 'CONEFULL', typed: ['3000', '1200', '1 2'],
   refused: {2: '1 2 は 12 と読まれます。桁区切りは付けずに 12 と入力してください。'}},
  {shape: 'RINGGBL', typed: ['9000', '6 000', '3, 000', '1500', '1000', '45'],
   refused: {1: '6 000 は 6000 と読まれます。桁区切りは付けずに 6000 と入力してください。',
             2: '3, 000 は 3 と読まれます。桁区切りは付けずに 3000 と入力してください。'}},
  // A comma that is no thousands' separator is taken for a decimal comma.
  {shape: 'CAPFULL', typed: ['5000', '1000', '0,05', '12,5'],
   refused: {2: '0,05 は 0 と読まれます。小数点には「.」を使い、0.05 と入力してください。',
             3: '12,5 は 12 と読まれます。小数点には「.」を使い、12.5 と入力してください。'}},
  {shape: 'VLTFULL', typed: ['5000', '1000', '1,000,000', '1', '0.05'],
   refused: {2: '1,000,000 は 1 と読まれます。桁区切りは付けずに 1000000 と入力してください。'}},
  {shape: 'CONEFULL', typed: [' 3000 ', '1200', '90'], refused: {}},
];

// Circumferential angles: over a whole turn warned of at the field, as read (7.2E2 is 720), and
// computed all the same.
const overATurn = (degrees) =>
  `注意：${degrees} 度は 360 度（1 周）を超えています。屋根が円を 1 周より多く覆うものとして計算しました。`;
export const angles = [
  {shape: 'CONEFULL', typed: ['3000', '1200', '720'], warning: overATurn(720)},
  {shape: 'RINGGBL', typed: ['9000', '6000', '3000', '1500', '1000', '7.2E2'], warning: overATurn(720)},
  {shape: 'CAPZONE', typed: ['3000', '1000', '500', '360.5'], warning: overATurn(360.5)},
  {shape: 'RINGVLT', typed: ['9000', '6000', '3000', '1500', '.05', '360'], warning: ''},
];

// Values that end the dialog with its failure report: refused in Japanese, the report's code kept.
export const endingDialog = [
  ['abc', '数値ではありません。（F6103）'],
  ['１２', '数値ではありません。（F6103）'],
  ['1.5E', '数値ではありません。（F6103）'],
  ['..5', '数値ではありません（小数点が二つ）。（F6102）'],
  ['1E39', '値が大きすぎます（32 ビット実数の範囲外）。（F6104）'],
  ['00000000017', '10 桁を超える値は入力できません。'],
];

// Rows whose computation fails, with the kind of the fault, its code and statement.
export const computationFaults = [
  {shape: 'CONEFULL', typed: ['1E-30', '1E10', '90'], message: '計算できません（演算エラー：オーバーフロー）。（M6104、文 203）'},
  {shape: 'CAPZONE', typed: ['1E-20', '1E-20', '1E-30', '1E-30'],
   message: '計算できません（演算エラー：asin の引数が定義域外）。（M6201、文 205）'},
  {shape: 'CAPZONE', typed: ['1E-30', '1E-30', '1E-30', '1E30'], message: '計算できません（演算エラー：ゼロ除算）。（M6103、文 204）'},
];
