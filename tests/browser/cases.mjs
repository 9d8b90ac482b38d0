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
   refused: [1, 'abc', '数値ではありません。 is not a number (F6103)']},
  {name: 'VLTZONE', typed: ['5000', '2000', '1000', '10000', '1'],
   refused: [0, '1E39', '値が大きすぎます（32 ビット実数の範囲外）。 is beyond the largest 32-bit real (F6104)']},
  {name: 'RINGGBL', typed: ['9000', '6000', '3000', '1500', '1000', '45'],
   refused: [2, '7000', '内側半径 Rint は中心半径 Rcnt より小さくしてください。']},
  {name: 'RINGVLT', typed: ['9000', '6000', '3000', '1500', '.05', '60'],
   refused: [1, '9000', '中心半径 Rcnt は外側半径 Rout より小さくしてください。']},
];
