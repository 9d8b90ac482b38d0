// The open estimate on the screen: its particulars, its takeoff settings, its lines (roofs, items
// and headings, in their order) and its trims' prices as fields to edit, with the server's figures
// for them (quantity, amount, trims, totals, order list) shown as the server last answered them.
import {button} from './button.js';
import {inputColumns, shapeTitle} from './form.js';
import {valuesText} from './job.js';
import {crownAreas, crownChoices, itemQuantity, itemUnits} from './lines.js';
import {rowError} from './messages.js';
import {orderList} from './order-list.js';
import {priceUnit, pricings, quantityText} from './pricing.js';
import {totalRows, trimLineName, yenText} from './quote.js';
import {readSettings, settingNames, trimNames} from './takeoff.js';

const texts = ['name', 'client', 'site', 'date', 'notes'];

// The bounds of the whole numbers, and what to type when one is outside them.
const wholes = {
  count: [1, 1000000, '数量は 1 から 1,000,000 までの整数で入力してください。'],
  unit_price: [0, 100000000, '単価は 0 から 100,000,000 までの整数（円）で入力してください。'],
  item_price: [-100000000, 100000000,
               '単価は -100,000,000 から 100,000,000 までの整数（円、値引きは - を付けて）で入力してください。'],
  tax_rate: [0, 100, '消費税率は 0 から 100 までの整数 (%) で入力してください。'],
};

// A whole number as typed, full-width digits, thousands' commas and a minus (a discount's) taken;
// null when it is not one within the bounds of `kind`.
export function wholeNumber(typed, kind) {
  const plain = typed.trim().replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0));
  const [, sign, number] = /^([-−－]?)(.*)$/.exec(plain);
  const digits = /^\d{1,3}(,\d{3})+$/.test(number) ? number.replace(/,/g, '') : number;
  if (!/^\d{1,10}$/.test(digits)) return null;
  const [min, max] = wholes[kind];
  const value = sign ? -Number(digits) : Number(digits);
  return value >= min && value <= max ? value : null;
}

// A typical price of each pricing, for the hint of an empty price.
const typicalPrices = {m2: 3500, panel: 1500, metre: 800};
const priceHint = (pricing) => `${priceUnit(pricing)}（例: ${typicalPrices[pricing] ?? 0}）`;
const itemPriceHint = '円（例: 1250、値引きは -2000）';

function input(className, value, label, numeric, hint = '') {
  const element = document.createElement('input');
  element.type = 'text';
  element.className = className;
  element.value = String(value);
  element.setAttribute('aria-label', label);
  if (numeric) element.inputMode = 'numeric';
  if (hint) element.placeholder = element.title = hint;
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

// The select of a roof's area with or without its crown, which writes the choice into `row`: it
// counts only for a roof priced by the m², and is hidden otherwise.
function crownSelect(shape, row, label, onChange) {
  const select = document.createElement('select');
  select.className = 'crown';
  select.setAttribute('aria-label', label);
  for (const [crown, text] of crownChoices(shape)) select.add(new Option(text, String(crown)));
  select.value = String(row.crown);
  select.hidden = row.pricing !== 'm2';
  select.addEventListener('change', () => {
    row.crown = select.value === 'true';
    onChange();
  });
  return select;
}

// The cell of a line's table, named by its column's head for the cards of a narrow screen.
function cellOf(tr, head, className = '') {
  const cell = tr.insertCell();
  cell.dataset.label = head;
  if (className) cell.className = className;
  return cell;
}

// elements: particulars (the form), takeoff (the estimate's settings: fields #estimate-takeoff-NAME),
// table, orderList (where the order list goes), taxMessage; open, the open estimate, whose fields
// the view shows and writes what is typed into; shapes by name; actions: changed() after every
// edit, edit(index) for a roof's button, remove(index) and move(index, by) for a line's.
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

  const heads = [...elements.table.tHead.rows[0].cells].map((th) => th.textContent);
  const units = document.createElement('datalist');
  units.id = 'item-units';
  units.append(...itemUnits.map((unit) => new Option(unit)));
  elements.table.after(units);

  // A field of the line `row`, which writes what is typed into it.
  function rowInput(row, key, className, label, numeric, hint) {
    const element = input(className, row[key], label, numeric, hint);
    element.addEventListener('input', () => {
      row[key] = element.value;
      actions.changed();
    });
    return element;
  }

  // The figures' cells, filled by figures() with the server's.
  function figureCells(tr, quantityHead) {
    const quantity = cellOf(tr, quantityHead, 'number figure quantity');
    quantity.textContent = '…';
    return quantity;
  }

  function amountCell(tr) {
    const amount = cellOf(tr, heads[7], 'number figure amount');
    amount.textContent = '…';
  }

  // The line's buttons: up, down, (a roof's) edit, and delete.
  function lineButtons(tr, index, editable) {
    const number = index + 1, last = open.edited.rows.length - 1;
    const up = button('▲', `${number} 番を上へ`, () => actions.move(index, -1));
    const down = button('▼', `${number} 番を下へ`, () => actions.move(index, 1));
    up.disabled = index === 0;
    down.disabled = index === last;
    up.className = down.className = 'move';
    const cell = cellOf(tr, heads[8], 'line-actions');
    cell.append(up, down);
    if (editable) cell.append(button('編集', `${number} 番を編集`, () => actions.edit(index)));
    cell.append(button('削除', `${number} 番を削除`, () => actions.remove(index)));
  }

  function buildRoof(tr, row, number, index) {
    const shape = shapes.get(row.shape);
    cellOf(tr, heads[1]).append(rowInput(row, 'label', 'label', `${number} 番の名称`, false, '例: 北棟'));
    cellOf(tr, heads[2]).textContent = shape ? shapeTitle(shape) : row.shape;
    const values = cellOf(tr, heads[3]);
    values.textContent = shape ? valuesText(shape, row.values) : row.values.join(', ');
    if (crownAreas(shape)) values.append(crownSelect(shape, row, `${number} 番の面積`, actions.changed));
    figureCells(tr, heads[4]);
    cellOf(tr, heads[5]).append(rowInput(row, 'count', 'count', `${number} 番の数量`, true, '例: 1'));
    const price = rowInput(row, 'unit_price', 'unit-price', `${number} 番の単価`, true, priceHint(row.pricing));
    const pricing = pricingSelect(row, `${number} 番の単価の単位`, () => {
      price.placeholder = price.title = priceHint(row.pricing);
      const crown = tr.querySelector('.crown');
      if (crown) crown.hidden = row.pricing !== 'm2';
      actions.changed();
    });
    cellOf(tr, heads[6]).append(price, pricing);
    amountCell(tr);
    lineButtons(tr, index, true);
  }

  function buildItem(tr, row, number, index) {
    cellOf(tr, '品名').append(rowInput(row, 'label', 'label', `${number} 番の品名`, false, '例: 足場'));
    const kind = cellOf(tr, '', 'line-kind');
    kind.colSpan = 3;
    kind.textContent = '明細';
    const quantity = cellOf(tr, heads[5]);
    const unit = rowInput(row, 'unit', 'unit', `${number} 番の単位`, false, '例: 式');
    unit.setAttribute('list', units.id);
    quantity.append(rowInput(row, 'quantity', 'item-quantity', `${number} 番の数量`, false, '例: 12.5'), unit);
    quantity.querySelector('.item-quantity').inputMode = 'decimal';
    cellOf(tr, heads[6]).append(rowInput(row, 'unit_price', 'unit-price', `${number} 番の単価`, true, itemPriceHint),
                                ' 円');
    amountCell(tr);
    lineButtons(tr, index, false);
  }

  function buildHeading(tr, row, number, index) {
    const text = cellOf(tr, '見出し');
    text.colSpan = 7;
    text.append(rowInput(row, 'label', 'heading-text', `${number} 番の見出し`, false, '例: 屋根工事'));
    lineButtons(tr, index, false);
  }

  // The server's figures of the line as it was last saved, by the line as edited: a line moved, or
  // put back, shows them (as stale) until the server answers again.
  const lineFigures = new WeakMap();

  function showLineFigures(tr, figures) {
    if (figures.kind === 'heading') return;
    tr.querySelector('.amount').textContent = yenText(figures.amount);
    if (figures.kind === 'item') return;
    const quantity = tr.querySelector('.quantity');
    if (figures.error) quantity.replaceChildren('計算できません', failure(shapes.get(figures.shape), figures.error));
    else quantity.textContent = quantityText(figures);
  }

  function buildRow(row, index) {
    const tr = body.insertRow();
    tr.className = `line ${row.kind}`;
    const number = index + 1;
    cellOf(tr, heads[0], 'line-number').textContent = String(number);
    if (row.kind === 'heading') buildHeading(tr, row, number, index);
    else if (row.kind === 'item') buildItem(tr, row, number, index);
    else buildRoof(tr, row, number, index);
    if (lineFigures.has(row)) showLineFigures(tr, lineFigures.get(row));
    return tr;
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
    // Adds the line (lines.js, a roof's numbers as numbers or as typed) at the end.
    add(row) {
      const edited = row.kind === 'roof' || !row.kind
          ? {kind: 'roof', pricing: 'm2', takeoff: {}, crown: true, ...row, count: String(row.count),
             unit_price: String(row.unit_price)}
          : row;
      open.edited.rows.push(edited);
      buildRows();
    },
    // The line `index` in sight, its price (a heading's text) focused.
    reveal(index) {
      const tr = body.rows[index];
      tr.scrollIntoView({block: 'center'});
      tr.querySelector('.unit-price, .heading-text').focus();
    },
    // The line `index` moved by one up (-1) or down (1).
    move(index, by) {
      const rows = open.edited.rows;
      [rows[index], rows[index + by]] = [rows[index + by], rows[index]];
      buildRows();
      body.rows[index + by].querySelector(by < 0 ? '.move' : '.move:last-of-type:not(:disabled)')?.focus();
    },
    // Puts a line back where it was.
    insert(index, row) {
      open.edited.rows.splice(index, 0, row);
      buildRows();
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
        const where = `${i + 1} 番：`;
        if (typed.kind === 'heading') return {kind: 'heading', label: typed.label};
        if (typed.kind === 'item') {
          const row = {kind: 'item', label: typed.label, unit: typed.unit, quantity: itemQuantity(typed.quantity)};
          const quantity = tr.querySelector('.item-quantity');
          if (row.quantity === null) quantity.setAttribute('aria-invalid', 'true');
          else quantity.removeAttribute('aria-invalid');
          reasons.push(row.quantity === null ? `${where}数量は 0 から 1,000,000 まで、小数 2 桁までの数で入力してください。` : '');
          [row.unit_price, why] = whole(typed.unit_price, tr.querySelector('.unit-price'), 'item_price', where);
          reasons.push(why);
          return row;
        }
        const row = {kind: 'roof', shape: typed.shape, values: typed.values, label: typed.label,
                     pricing: typed.pricing, takeoff: typed.takeoff, crown: typed.crown};
        [row.count, why] = whole(typed.count, tr.querySelector('.count'), 'count', where);
        reasons.push(why);
        [row.unit_price, why] = whole(typed.unit_price, tr.querySelector('.unit-price'), 'unit_price', where);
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
        if (!estimate.rows[i]) return;
        lineFigures.set(open.edited.rows[i], estimate.rows[i]);
        showLineFigures(tr, estimate.rows[i]);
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
