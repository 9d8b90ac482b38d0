// The panel takeoff of the roof in the form: its settings, read from their fields, and the runs and
// trims of the json row that the server computed by them.

// The settings as the rows request names them (their fields are #takeoff-NAME), and whether each
// must be above 0 (else not below 0).
const settingFields = [
  {name: 'work_width', positive: true},
  {name: 'allowance_eaves', positive: false},
  {name: 'allowance_ridge', positive: false},
  {name: 'length_step', positive: true},
];

// The runs of the shape table, as the json row names them (blanks as underscores).
const runNames = {
  cone: '円錐面', dome: 'ドーム面', side_1: '第1面', side_2: '第2面', outer_half: '外側の半分',
  inner_half: '内側の半分', outer_face: '外側の面', inner_face: '内側の面',
};

const trimNames = [['eaves', '軒先'], ['ridge', '棟'], ['verge', 'ケラバ']];

// A setting as typed: a plain decimal number of mm, as ROOFCALC's options take it.
function settingOf(text, positive) {
  const typed = text.trim();
  if (typed === '') return {value: undefined};
  if (!/^\d+(\.\d+)?$/.test(typed)) return {error: 'mm の数値を入力してください。'};
  const value = Number(typed);
  if (positive && !(value > 0)) return {error: '0 より大きい値を入力してください。'};
  // The server's bound, the widest length a report prints.
  if (value > 1000000) return {error: '1000000 mm 以下の値を入力してください。'};
  return {value};
}

// elements: {table, trims, message, fields (the settings' container), workWidth (its field)};
// onChange is called as a setting is typed.
export function createTakeoff(elements, onChange) {
  const fieldOf = (name) => elements.fields.querySelector(`#takeoff-${name}`);
  const messageOf = (name) => elements.fields.querySelector(`#takeoff-${name}-message`);
  for (const {name} of settingFields) fieldOf(name).addEventListener('input', onChange);

  // The "takeoff" member of the request: the settings typed (an empty field keeps its default),
  // and whether every one of them could be read.
  function settings() {
    const asked = {};
    let readable = true;
    for (const {name, positive} of settingFields) {
      const {value, error} = settingOf(fieldOf(name).value, positive);
      messageOf(name).textContent = error ?? '';
      if (error) fieldOf(name).setAttribute('aria-invalid', 'true');
      else fieldOf(name).removeAttribute('aria-invalid');
      if (error) readable = false;
      else if (value !== undefined) asked[name] = value;
    }
    return {asked, readable};
  }

  function cells(tr, texts) {
    texts.forEach((t, i) => {
      const cell = tr.insertCell();
      cell.textContent = t;
      if (i > 0) cell.className = 'number';
    });
  }

  // The takeoff of the computed json `row` (null: none), by settings all readable or not.
  function show(row, readable) {
    const runs = elements.table.tBodies[0], trims = elements.trims.tBodies[0];
    runs.replaceChildren();
    trims.replaceChildren();
    elements.message.textContent = '';
    fieldOf('work_width').placeholder = row ? `${row.W}（既定）` : '既定';
    if (!row) return;
    if (!readable) {
      elements.message.textContent = '拾いの設定を直すと表示します。';
      return;
    }
    const counts = Object.keys(row).filter((k) => k.endsWith('_count'));
    if (counts.some((k) => row[k] === null)) {
      elements.message.textContent = 'この屋根の寸法では拾えません。';
      return;
    }
    for (const key of counts) {
      const run = key.slice(0, -'_count'.length);
      cells(runs.insertRow(), [runNames[run] ?? run.replace(/_/g, ' '), String(row[key]),
                               String(row[`${run}_length`]), row[`${run}_material`].toFixed(2),
                               row[`${run}_waste`].toFixed(1)]);
    }
    for (const [name, label] of trimNames) cells(trims.insertRow(), [label, row[name].toFixed(2)]);
  }

  return {settings, show};
}
