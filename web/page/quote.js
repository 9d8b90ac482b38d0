// The quote (見積書) of an estimate as the server answered it: its particulars, its rows with their
// quantity (area, panels or metres), count, unit price and amount, its trims, its totals and its
// order list. The figures are the server's, shown as given.
import {shapeTitle} from './form.js';
import {orderList} from './order-list.js';
import {quantityText} from './pricing.js';
import {trimName} from './takeoff.js';

// Whole yen as the office writes them: 1,234,567.
export const yenText = (yen) => Number(yen).toLocaleString('ja-JP');

// A stored date (YYYY-MM-DD) as a Japanese date: 2026年12月21日; any other text as it is.
export function dateText(date) {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date ?? '');
  return parts ? `${parts[1]}年${Number(parts[2])}月${Number(parts[3])}日` : (date ?? '');
}

const cell = (tag, text, className) => {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
};

// The estimate's name, client, site and date (and its notes, when it has some), as a list of terms.
export function quoteParticulars(estimate) {
  const list = document.createElement('dl');
  list.className = 'particulars';
  const items = [['件名', estimate.name], ['客先', estimate.client], ['現場', estimate.site],
                 ['日付', dateText(estimate.date)]];
  if (estimate.notes) items.push(['備考', estimate.notes]);
  for (const [term, text] of items) {
    const item = document.createElement('div');
    item.append(cell('dt', term), cell('dd', text));
    list.append(item);
  }
  return list;
}

// The totals' rows under a table of `columns` columns, the figures in the last but `after` one.
export function totalRows(foot, estimate, columns, after = 0) {
  const rows = [['小計', estimate.subtotal, 'subtotal'], [`消費税 (${estimate.tax_rate} %)`, estimate.tax, 'tax'],
                ['合計', estimate.total, 'total']];
  for (const [name, yen, kind] of rows) {
    const tr = foot.insertRow();
    tr.className = kind;
    const th = cell('th', name);
    th.scope = 'row';
    th.colSpan = columns - 1 - after;
    tr.append(th, cell('td', yenText(yen), 'number'));
    for (let i = 0; i < after; i++) tr.insertCell();
  }
}

// A trim line's name as the estimate's lines call it: 軒先（役物）.
export const trimLineName = (kind) => `${trimName(kind)}（役物）`;

// The rows of the estimate with their figures, its trims that have a length, and its totals, as
// the quote prints them.
export function quoteTable(estimate, shapes) {
  const table = document.createElement('table');
  table.className = 'quote-table';
  const headings = ['番号', '名称', '屋根の形', '面積・枚数・長さ', '数量', '単価 (円)', '金額 (円)'];
  table.createTHead().insertRow().append(...headings.map((text) => {
    const th = cell('th', text);
    th.scope = 'col';
    return th;
  }));
  const body = table.createTBody();
  estimate.rows.forEach((row, index) => {
    const tr = body.insertRow();
    const shape = shapes.get(row.shape);
    tr.append(cell('td', String(index + 1), 'number'), cell('td', row.label),
              cell('td', shape ? shapeTitle(shape) : row.shape),
              cell('td', row.error ? '計算できません' : quantityText(row), 'number'),
              cell('td', String(row.count), 'number'), cell('td', yenText(row.unit_price), 'number'),
              cell('td', yenText(row.amount), 'number'));
  });
  for (const trim of (estimate.trims ?? []).filter((t) => Number(t.length) > 0)) {
    const tr = body.insertRow();
    tr.className = 'trim-line';
    tr.append(cell('td', ''), cell('td', trimLineName(trim.kind)), cell('td', ''), cell('td', `${trim.length} m`, 'number'),
              cell('td', ''), cell('td', yenText(trim.unit_price), 'number'), cell('td', yenText(trim.amount), 'number'));
  }
  totalRows(table.createTFoot(), estimate, headings.length);
  return table;
}

// The quote's page, printed before the roofs' pages: the order list after the totals, where the
// estimate has one.
export function buildQuote(estimate, shapes) {
  const page = document.createElement('article');
  page.className = 'print-quote';
  page.append(cell('h1', '見積書'), quoteParticulars(estimate), quoteTable(estimate, shapes));
  const order = orderList(estimate, 'h2');
  if (order) page.append(order);
  return page;
}
