// What each typed value of a shape is, as a hint beside its field: its unit and a typical value, and
// for a value that the results do not use or that is no length, what it means. The unit and the
// meaning are the shape catalogue's; the typical values are worked examples of each shape.

const typical = {
  CAPFULL: ['5000', '1000', '0.05', '90'],
  CAPZONE: ['3000', '1000', '500', '90'],
  CONEFULL: ['3000', '1200', '90'],
  CONECUT: ['2500', '1000', '500', '90'],
  VLTFULL: ['5000', '1000', '10000', '3000', '0.05'],
  VLTZONE: ['5000', '2000', '1000', '10000', '3000'],
  RINGGBL: ['9000', '6000', '3000', '1500', '1000', '45'],
  RINGVLT: ['9000', '6000', '3000', '1500', '0.05', '60'],
};

// The hint of the input `index` (from 0) of `shape` as its field shows it: {placeholder, note}.
export function fieldHint(shape, column, index) {
  const example = typical[shape.name]?.[index];
  const placeholder = example ? `例: ${example}` : '';
  const printedOnly = /printed only/.test(column.meaning);
  if (column.unit === 'deg') return {placeholder, note: `単位は度。屋根が覆う円周方向の角度（全周は 360）${example ? `。例: ${example}` : ''}`};
  if (column.unit === '') {
    return {placeholder, note: `最小勾配：水平 1 に対する高さの比（単位なし）。これより緩い頂部は別の一枚（頂部）になります${example ? `。例: ${example}` : ''}`};
  }
  const note = `単位は mm${example ? `。例: ${example}` : ''}`;
  return {placeholder, note: printedOnly ? `${note}。印字されるだけで、結果には入りません` : note};
}
