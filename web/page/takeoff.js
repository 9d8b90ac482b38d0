// The panel takeoff of the roof in the form: its settings, read from their fields, and the runs and
// trims of the json row that the server computed by them. The estimate's own settings are read and
// checked by the same function.

// The settings as the rows request names them (their fields are #PREFIX-NAME), whether each must be
// above 0 (else not below 0), their labels and what an empty field stands for.
const settingFields = [
  {name: 'work_width', positive: true, label: '働き幅 (mm)', empty: ''},
  {name: 'allowance_eaves', positive: false, label: '軒先の出 (mm)', empty: '0'},
  {name: 'allowance_ridge', positive: false, label: '棟側の差込 (mm)', empty: '0'},
  {name: 'length_step', positive: true, label: '丸め (mm)', empty: '10'},
];

// The runs of the shape table, as the json row names them (blanks as underscores).
const runNames = {
  cone: '円錐面', dome: 'ドーム面', side_1: '第1面', side_2: '第2面', outer_half: '外側の半分',
  inner_half: '内側の半分', outer_face: '外側の面', inner_face: '内側の面',
};

// The trims as the server names them, in its order, and as the page calls them.
export const trimNames = [['eaves', '軒先'], ['ridge', '棟'], ['verge', 'ケラバ']];
export const trimName = (kind) => trimNames.find(([k]) => k === kind)?.[1] ?? kind;

// The names of the settings, in the order of their fields.
export const settingNames = settingFields.map((f) => f.name);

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

// The four settings' fields into `container`, each #PREFIX-NAME with its label and its message
// #PREFIX-NAME-message; the work width's empty field says `ownWidth` (the form's says the shape's).
export function buildSettingFields(container, prefix, ownWidth = '') {
  for (const {name, label, empty} of settingFields) {
    const id = `${prefix}-${name}`;
    const field = document.createElement('div');
    field.className = 'field';
    const caption = document.createElement('label');
    caption.htmlFor = id;
    caption.textContent = label;
    const input = document.createElement('input');
    Object.assign(input, {id, type: 'text', inputMode: 'decimal', spellcheck: false});
    const placeholder = name === 'work_width' ? ownWidth : empty;
    if (placeholder) input.placeholder = placeholder;
    input.setAttribute('aria-describedby', `${id}-message`);
    const message = document.createElement('p');
    Object.assign(message, {id: `${id}-message`, className: 'message'});
    message.setAttribute('aria-live', 'polite');
    field.append(caption, input, message);
    container.append(field);
  }
}

// The settings as typed (typed[name], a string), each field of `container` (#PREFIX-NAME, its
// message #PREFIX-NAME-message) marked with why it is refused: the "takeoff" member of a request,
// the settings typed (an empty field keeps its default), and whether every one could be read.
export function readSettings(typed, container, prefix) {
  const asked = {};
  let readable = true;
  for (const {name, positive} of settingFields) {
    const {value, error} = settingOf(typed[name] ?? '', positive);
    const field = container.querySelector(`#${prefix}-${name}`);
    container.querySelector(`#${prefix}-${name}-message`).textContent = error ?? '';
    if (error) field.setAttribute('aria-invalid', 'true');
    else field.removeAttribute('aria-invalid');
    if (error) readable = false;
    else if (value !== undefined) asked[name] = value;
  }
  return {asked, readable};
}

// A "takeoff" member as the server answered it ({work_width: 455}), as the fields show it.
export const settingsTyped = (takeoff) =>
  Object.fromEntries(settingNames.map((name) => [name, takeoff?.[name] === undefined ? '' : String(takeoff[name])]));

// elements: {table, trims, message, fields (the settings' container, #takeoff-NAME fields)};
// onChange is called as a setting is typed.
export function createTakeoff(elements, onChange) {
  const fieldOf = (name) => elements.fields.querySelector(`#takeoff-${name}`);
  for (const name of settingNames) fieldOf(name).addEventListener('input', onChange);

  const typed = () => Object.fromEntries(settingNames.map((name) => [name, fieldOf(name).value]));
  const settings = () => readSettings(typed(), elements.fields, 'takeoff');

  // The fields show the settings of `takeoff` (a roof's, as stored), the others empty.
  function showSettings(takeoff) {
    for (const [name, text] of Object.entries(settingsTyped(takeoff))) fieldOf(name).value = text;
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

  return {settings, showSettings, show};
}
