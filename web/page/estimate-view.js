// The open estimate on the screen: its particulars, its takeoff settings, its roofs and its trims'
// prices as fields to edit, with the server's figures for them (quantity, amount, trims, totals,
// order list) shown as the server last answered them.
import {button} from './button.js';
import {inputColumns, shapeTitle} from './form.js';
import {valuesText} from './job.js';
import {rowError} from './messages.js';
import {orderList} from './order-list.js';
import {pricings, quantityText} from './pricing.js';
import {totalRows, trimLineName, yenText} from './quote.js';
import {readSettings, settingNames, trimNames} from './takeoff.js';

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

// The select of what a roof's price is of, which writes the choice into the roof `row`.
function pricingSelect(row, label, onChange) {
  const select = document.createElement('select');
  select.className = 'pricing';
  select.setAttribute('aria-label', label);
  select.title = '単価の単位';
  for (const {name, price} of pricings) select.add(new Option(price, name));
  select.value = row.pricing;
  select.addEventListener('change', () => {
    row.pricing = select.value;
    onChange();
  });
  return select;
}

// elements: particulars (the form), takeoff (the estimate's settings: fields #estimate-takeoff-NAME),
// table, orderList (where the order list goes), taxMessage; open, the open estimate, whose fields
// the view shows and writes what is typed into; shapes by name; actions: changed() after every
// edit, edit(index) and remove(index) for a roof's buttons.
export function createEstimateView(elements, open, shapes, actions) {
  const field = (name) => elements.particulars.elements.namedItem(name);
  const settingField = (name) => elements.takeoff.querySelector(`#estimate-takeoff-${name}`);
  const body = elements.table.tBodies[0];
  const foot = elements.table.tFoot;
  const columns = elements.table.tHead.rows[0].cells.length;

  for (const name of [...texts, 'tax_rate']) {
    field(name).addEventListener('input', () => {
      if (!open.edited) return;  // shown only with an estimate open
      open.edited[name] = field(name).value;
      actions.changed();
    });
  }
  for (const name of settingNames) {
    settingField(name).addEventListener('input', () => {
      if (!open.edited) return;
      open.edited.takeoff[name] = settingField(name).value;
      actions.changed();
    });
  }

  // A field of the roof `row`, which writes what is typed into it.
  function rowInput(row, key, className, label, numeric) {
    const element = input(className, row[key], label, numeric);
    element.addEventListener('input', () => {
      row[key] = element.value;
      actions.changed();
    });
    return element;
  }

  function buildRow(row, index) {
    const tr = body.insertRow();
    const number = index + 1;
    tr.insertCell().textContent = String(number);
    tr.insertCell().append(rowInput(row, 'label', 'label', `${number} 番の名称`, false));
    tr.insertCell().textContent = shapes.has(row.shape) ? shapeTitle(shapes.get(row.shape)) : row.shape;
    tr.insertCell().textContent = shapes.has(row.shape) ? valuesText(shapes.get(row.shape), row.values)
                                                          : row.values.join(', ');
    const quantity = tr.insertCell();
    quantity.className = 'number figure quantity';
    quantity.textContent = '…';
    tr.insertCell().append(rowInput(row, 'count', 'count', `${number} 番の数量`, true));
    tr.insertCell().append(rowInput(row, 'unit_price', 'unit-price', `${number} 番の単価`, true),
                           pricingSelect(row, `${number} 番の単価の単位`, actions.changed));
    const amount = tr.insertCell();
    amount.className = 'number figure amount';
    amount.textContent = '…';
    tr.insertCell().append(button('編集', `${number} 番を編集`, () => actions.edit(index)),
                           button('削除', `${number} 番を削除`, () => actions.remove(index)));
  }

  function buildRows() {
    body.replaceChildren();
    open.edited.rows.forEach(buildRow);
  }

  // The trims' lines at the head of the totals: each one's length and amount from the server, its
  // price per metre a field. Built once an estimate is shown, so that a field being typed into
  // stays as the server's figures come in.
  function buildTrimLines() {
    foot.replaceChildren();
    for (const [kind, name] of trimNames) {
      const tr = foot.insertRow();
      tr.className = 'trim-line';
      tr.dataset.kind = kind;
      const th = document.createElement('th');
      th.scope = 'row';
      th.colSpan = 4;
      th.textContent = trimLineName(kind);
      const length = document.createElement('td');
      length.className = 'number figure trim-length';
      length.textContent = '…';
      const price = input('trim-price', open.edited.trim_prices[kind], `${name}（役物）の単価 (円/m)`, true);
      price.addEventListener('input', () => {
        open.edited.trim_prices[kind] = price.value;
        actions.changed();
      });
      const priceCell = document.createElement('td');
      priceCell.append(price, ' 円/m');
      const amount = document.createElement('td');
      amount.className = 'number figure trim-amount';
      amount.textContent = '…';
      tr.append(th, length, document.createElement('td'), priceCell, amount, document.createElement('td'));
    }
  }

  // The value of a whole number as typed, its field marked where it is refused: [value, why].
  function whole(typed, element, kind, where) {
    const value = wholeNumber(typed, kind);
    if (value === null) {
      element.setAttribute('aria-invalid', 'true');
      return [null, `${where}${wholes[kind][2]}`];
    }
    element.removeAttribute('aria-invalid');
    return [value, ''];
  }

  return {
    // The open estimate as it stands: its fields as edited, and the figures the server last gave.
    show() {
      for (const name of [...texts, 'tax_rate']) field(name).value = open.edited[name];
      for (const name of settingNames) settingField(name).value = open.edited.takeoff[name];
      readSettings(open.edited.takeoff, elements.takeoff, 'estimate-takeoff');
      buildRows();
      buildTrimLines();
      this.figures(open.stored);
    },
    add(row) {
      const edited = {pricing: 'm2', takeoff: {}, ...row, count: String(row.count), unit_price: String(row.unit_price)};
      open.edited.rows.push(edited);
      buildRow(edited, open.edited.rows.length - 1);
    },
    replace(index, shape, values, takeoff) {
      open.edited.rows[index] = {...open.edited.rows[index], shape, values, takeoff};
      buildRows();
    },
    remove(index) {
      open.edited.rows.splice(index, 1);
      buildRows();
    },
    clearRows() {
      open.edited.rows = [];
      buildRows();
    },
    // No estimate open: nothing shown.
    clear() {
      body.replaceChildren();
      foot.replaceChildren();
      elements.orderList.replaceChildren();
    },
    // The stored fields as they stand: {fields}, or {why} the first field refused.
    fields() {
      const edited = open.edited;
      const fields = Object.fromEntries(texts.map((name) => [name, edited[name]]));
      const reasons = [];
      let why;
      [fields.tax_rate, why] = whole(edited.tax_rate, field('tax_rate'), 'tax_rate', '');
      elements.taxMessage.textContent = why;
      reasons.push(why);
      const takeoff = readSettings(edited.takeoff, elements.takeoff, 'estimate-takeoff');
      fields.takeoff = takeoff.asked;
      reasons.push(takeoff.readable ? '' : '拾いの設定（見積全体）を直してください。');
      fields.rows = edited.rows.map((typed, i) => {
        const tr = body.rows[i];
        const row = {shape: typed.shape, values: typed.values, label: typed.label, pricing: typed.pricing,
                     takeoff: typed.takeoff};
        [row.count, why] = whole(typed.count, tr.querySelector('.count'), 'count', `${i + 1} 番：`);
        reasons.push(why);
        [row.unit_price, why] = whole(typed.unit_price, tr.querySelector('.unit-price'), 'unit_price', `${i + 1} 番：`);
        reasons.push(why);
        return row;
      });
      fields.trim_prices = {};
      for (const [kind, name] of trimNames) {
        const price = foot.querySelector(`.trim-line[data-kind="${kind}"] .trim-price`);
        [fields.trim_prices[kind], why] = whole(edited.trim_prices[kind], price, 'unit_price', `${name}（役物）：`);
        reasons.push(why);
      }
      const refused = reasons.find(Boolean);
      return refused ? {why: refused} : {fields};
    },
    // The server's figures for the estimate as it was saved, which are those of the fields shown.
    figures(estimate) {
      [...body.rows].forEach((tr, i) => {
        const row = estimate.rows[i];
        if (!row) return;
        const quantity = tr.querySelector('.quantity');
        if (row.error) quantity.replaceChildren('計算できません', failure(shapes.get(row.shape), row.error));
        else quantity.textContent = quantityText(row);
        tr.querySelector('.amount').textContent = yenText(row.amount);
      });
      for (const trim of estimate.trims) {
        const tr = foot.querySelector(`.trim-line[data-kind="${trim.kind}"]`);
        tr.querySelector('.trim-length').textContent = `${trim.length} m`;
        tr.querySelector('.trim-amount').textContent = yenText(trim.amount);
      }
      for (const tr of foot.querySelectorAll('tr:not(.trim-line)')) tr.remove();
      totalRows(foot, estimate, columns, 1);
      const order = orderList(estimate, 'h3');
      elements.orderList.replaceChildren(...(order ? [order] : []));
      elements.table.classList.remove('stale');
    },
    // The figures shown are no longer those of the fields, until the server answers again.
    stale() {
      elements.table.classList.add('stale');
    },
  };
}
