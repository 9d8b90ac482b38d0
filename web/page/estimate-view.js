// The open estimate on the screen: its particulars and its roofs as fields to edit, with the
// server's figures for them (area, amount, totals) shown as the server last answered them.
import {button} from './button.js';
import {inputColumns, shapeTitle} from './form.js';
import {valuesText} from './job.js';
import {rowError} from './messages.js';
import {totalRows, yenText} from './quote.js';

const texts = ['name', 'client', 'site', 'date', 'notes'];

// The bounds of the whole numbers, and what to type when one is outside them.
const wholes = {
  count: [1, 1000000, '数量は 1 から 1,000,000 までの整数で入力してください。'],
  unit_price: [0, 100000000, '単価は 0 から 100,000,000 までの整数（円）で入力してください。'],
  tax_rate: [0, 100, '消費税率は 0 から 100 までの整数 (%) で入力してください。'],
};

// A whole number as typed, full-width digits and thousands' commas taken; null when it is not one
// within the bounds of `kind`.
export function wholeNumber(typed, kind) {
  const plain = typed.trim().replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0));
  const digits = /^\d{1,3}(,\d{3})+$/.test(plain) ? plain.replace(/,/g, '') : plain;
  if (!/^\d{1,10}$/.test(digits)) return null;
  const [min, max] = wholes[kind];
  const value = Number(digits);
  return value >= min && value <= max ? value : null;
}

function input(className, value, label, numeric) {
  const element = document.createElement('input');
  element.type = 'text';
  element.className = className;
  element.value = String(value);
  element.setAttribute('aria-label', label);
  if (numeric) element.inputMode = 'numeric';
  return element;
}

// Why a roof of `shape` (undefined when unknown) does not compute, under 計算できません: the
// form's message, after the symbol of the value to change where one is at fault.
function failure(shape, error) {
  const {symbol, why} = shape ? rowError(inputColumns(shape), error) : {symbol: '', why: error.error};
  const element = document.createElement('span');
  element.className = 'row-error';
  element.textContent = symbol ? `${symbol}：${why}` : why;
  return element;
}

// elements: particulars (the form), table, taxMessage; shapes by name; actions: changed() after
// every edit, edit(index) and remove(index) for a roof's buttons.
export function createEstimateView(elements, shapes, actions) {
  let rows = [];  // each roof's shape and values; its label, count and price are in its fields
  const field = (name) => elements.particulars.elements.namedItem(name);

  for (const name of [...texts, 'tax_rate']) field(name).addEventListener('input', actions.changed);

  function buildRow(row, index) {
    const tr = elements.table.tBodies[0].insertRow();
    const number = index + 1;
    tr.insertCell().textContent = String(number);
    tr.insertCell().append(input('label', row.label ?? '', `${number} 番の名称`, false));
    tr.insertCell().textContent = shapes.has(row.shape) ? shapeTitle(shapes.get(row.shape)) : row.shape;
    tr.insertCell().textContent = shapes.has(row.shape) ? valuesText(shapes.get(row.shape), row.values)
                                                          : row.values.join(', ');
    const area = tr.insertCell();
    area.className = 'number figure area';
    area.textContent = '…';
    tr.insertCell().append(input('count', row.count ?? 1, `${number} 番の数量`, true));
    tr.insertCell().append(input('unit-price', row.unit_price ?? 0, `${number} 番の単価 (円/m2)`, true));
    const amount = tr.insertCell();
    amount.className = 'number figure amount';
    amount.textContent = '…';
    tr.insertCell().append(button('編集', `${number} 番を編集`, () => actions.edit(index)),
                           button('削除', `${number} 番を削除`, () => actions.remove(index)));
    for (const typed of tr.querySelectorAll('input')) typed.addEventListener('input', actions.changed);
  }

  function buildRows() {
    elements.table.tBodies[0].replaceChildren();
    rows.forEach(buildRow);
  }

  // The roofs' labels, counts and prices as they stand in their fields.
  function typedRows() {
    return [...elements.table.tBodies[0].rows].map((tr) => ({
      label: tr.querySelector('.label').value,
      count: tr.querySelector('.count'),
      unit_price: tr.querySelector('.unit-price'),
    }));
  }

  // The labels, counts and prices as typed, kept in `rows` for the table to be built again.
  function keepTyped() {
    const typed = typedRows();
    rows.forEach((row, i) => Object.assign(row, {label: typed[i].label, count: typed[i].count.value,
                                                 unit_price: typed[i].unit_price.value}));
  }

  // The value of a whole-number field, marked where it is refused: [value, why].
  function whole(element, kind, where) {
    const value = wholeNumber(element.value, kind);
    if (value === null) {
      element.setAttribute('aria-invalid', 'true');
      return [null, `${where}${wholes[kind][2]}`];
    }
    element.removeAttribute('aria-invalid');
    return [value, ''];
  }

  return {
    // The estimate as the server answered it, its fields and figures in place of those shown.
    show(estimate) {
      for (const name of texts) field(name).value = estimate[name] ?? '';
      field('tax_rate').value = String(estimate.tax_rate);
      rows = estimate.rows.map((r) => ({...r}));
      buildRows();
      this.figures(estimate);
    },
    rows: () => rows,
    add(row) {
      rows.push(row);
      buildRow(row, rows.length - 1);
    },
    replace(index, shape, values) {
      rows[index] = {...rows[index], shape, values};
      keepTyped();
      buildRows();
    },
    remove(index) {
      keepTyped();
      rows.splice(index, 1);
      buildRows();
    },
    clear() {
      rows = [];
      buildRows();
    },
    // The stored fields as they stand: {fields}, or {why} the first field refused.
    fields() {
      const fields = Object.fromEntries(texts.map((name) => [name, field(name).value]));
      const reasons = [];
      let why;
      [fields.tax_rate, why] = whole(field('tax_rate'), 'tax_rate', '');
      elements.taxMessage.textContent = why;
      reasons.push(why);
      fields.rows = typedRows().map((typed, i) => {
        const row = {shape: rows[i].shape, values: rows[i].values, label: typed.label};
        [row.count, why] = whole(typed.count, 'count', `${i + 1} 番：`);
        reasons.push(why);
        [row.unit_price, why] = whole(typed.unit_price, 'unit_price', `${i + 1} 番：`);
        reasons.push(why);
        return row;
      });
      const refused = reasons.find(Boolean);
      return refused ? {why: refused} : {fields};
    },
    // The server's figures for the estimate as it was saved, which are those of the fields shown.
    figures(estimate) {
      [...elements.table.tBodies[0].rows].forEach((tr, i) => {
        const row = estimate.rows[i];
        if (!row) return;
        const area = tr.querySelector('.area');
        if (row.error) area.replaceChildren('計算できません', failure(shapes.get(row.shape), row.error));
        else area.textContent = row.area;
        tr.querySelector('.amount').textContent = yenText(row.amount);
      });
      const foot = elements.table.tFoot;
      foot.replaceChildren();
      totalRows(foot, estimate, elements.table.tHead.rows[0].cells.length, 1);
      elements.table.classList.remove('stale');
    },
    // The figures shown are no longer those of the fields, until the server answers again.
    stale() {
      elements.table.classList.add('stale');
    },
  };
}
