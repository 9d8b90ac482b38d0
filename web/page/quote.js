// The quote (御見積書) of an estimate as the server answered it, as the office prints it: its
// number, date and client, the issuer with its seal, the total, its lines (headings, roofs, items
// and trims) with their quantity, unit, unit price and amount, its totals and its terms. The
// figures are the server's, shown as given.
import {dateText} from './dates.js';
import {orderList} from './order-list.js';
import {pricings} from './pricing.js';
import {trimName} from './takeoff.js';

// Whole yen as the office writes them: 1,234,567.
export const yenText = (yen) => Number(yen).toLocaleString('ja-JP');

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

// The shape's name as a quote calls it.
const shapeName = (shape, row) => shape?.display_title ?? row.shape;

// A decimal text times a whole count, to the same decimals: "7.613" × 2 = "15.226".
export function timesCount(text, count) {
  const [whole, fraction = ''] = text.split('.');
  const product = (BigInt(whole + fraction) * BigInt(count)).toString().padStart(fraction.length + 1, '0');
  return fraction ? `${product.slice(0, -fraction.length)}.${product.slice(-fraction.length)}` : product;
}

const unitOf = new Map(pricings.map((p) => [p.name, p.unit]));

// A roof's line: its label and shape (with the count of such roofs, and the area without the crown
// where its price is of that), its quantity over all of them.
function roofLine(row, shape) {
  const areas = shape?.columns.filter((c) => c.unit === 'm2').length ?? 0;
  const withoutCrown = row.pricing === 'm2' && row.crown === false && areas === 2;
  const name = [row.label, shapeName(shape, row)].filter(Boolean).join(' ') + (withoutCrown ? '（頂部を除く）' : '') +
               (row.count > 1 ? ` ×${row.count}` : '');
  if (row.error) return [name, '計算できません', '', yenText(row.unit_price), ''];
  return [name, timesCount(row.quantity, row.count), unitOf.get(row.pricing) ?? '', yenText(row.unit_price),
          yenText(row.amount)];
}

const numeric = [false, true, false, true, true];

function lineRow(body, cells, className) {
  const tr = body.insertRow();
  if (className) tr.className = className;
  tr.append(...cells.map((text, i) => cell('td', text, numeric[i] ? 'number' : '')));
}

// The lines of the estimate in their order, then its trims that have a length: 品名, 数量, 単位,
// 単価 and 金額, a heading as a row across the table. The header is printed again on every page.
export function quoteTable(estimate, shapes) {
  const table = document.createElement('table');
  table.className = 'quote-table';
  table.createTHead().insertRow().append(...['品名', '数量', '単位', '単価', '金額'].map((text) => {
    const th = cell('th', text);
    th.scope = 'col';
    return th;
  }));
  const body = table.createTBody();
  for (const row of estimate.rows) {
    if (row.kind === 'heading') {
      const th = cell('th', row.label);
      th.scope = 'rowgroup';
      th.colSpan = 5;
      const tr = body.insertRow();
      tr.className = 'quote-heading';
      tr.append(th);
    } else if (row.kind === 'item') {
      lineRow(body, [row.label, row.quantity, row.unit, yenText(row.unit_price), yenText(row.amount)], 'item-line');
    } else {
      lineRow(body, roofLine(row, shapes.get(row.shape)), 'roof-line');
    }
  }
  // A trim the office does not price is no charge of the client's: the order list keeps it.
  for (const trim of (estimate.trims ?? []).filter((t) => Number(t.length) > 0 && t.unit_price > 0)) {
    lineRow(body, [trimLineName(trim.kind), trim.length, 'm', yenText(trim.unit_price), yenText(trim.amount)], 'trim-line');
  }
  return table;
}

// The quote's totals under its lines, once: 小計, 消費税（10%）, 合計.
function quoteTotals(estimate) {
  const table = document.createElement('table');
  table.className = 'quote-totals';
  const body = table.createTBody();
  for (const [name, yen, kind] of [['小計', estimate.subtotal, 'subtotal'], [`消費税（${estimate.tax_rate}%）`, estimate.tax, 'tax'],
                                   ['合計', estimate.total, 'total']]) {
    const tr = body.insertRow();
    tr.className = kind;
    const th = cell('th', name);
    th.scope = 'row';
    tr.append(th, cell('td', yenText(yen), 'number'));
  }
  return table;
}

// Terms as a list: those with a text, in the order given.
function termList(className, terms) {
  const list = document.createElement('dl');
  list.className = className;
  for (const [term, text] of terms.filter(([, t]) => t)) {
    const item = document.createElement('div');
    item.append(cell('dt', term), cell('dd', text));
    list.append(item);
  }
  return list;
}

// The client as addressed, its name and honorific (a blank to write one in where it has none), the
// estimate's name and site, and the total with its tax.
function quoteClient(estimate) {
  const block = document.createElement('div');
  block.className = 'quote-client';
  const addressee = cell('p', '', 'quote-addressee');
  addressee.append(cell('span', estimate.client || '\u3000'.repeat(8), 'client-name'), ` ${estimate.honorific || '御中'}`);
  const headline = cell('p', '', 'quote-headline');
  headline.append(cell('span', '御見積金額'), ' ', cell('span', `¥${yenText(estimate.total)}`, 'headline-total'), '（税込）');
  block.append(addressee, termList('quote-subject', [['件名', estimate.name], ['現場', estimate.site]]),
               cell('p', '下記のとおり御見積申し上げます。', 'quote-greeting'), headline);
  return block;
}

// The issuer, as the office's settings give it, with its seal over the end of the company's name.
function quoteIssuer(office) {
  const {company, address, tel, fax, person, registration} = office.settings;
  const block = document.createElement('address');
  block.className = 'quote-issuer';
  const name = cell('p', company, 'issuer-company');
  if (office.seal) {
    const seal = document.createElement('img');
    seal.className = 'seal';
    seal.alt = '社印';
    seal.src = office.seal;
    name.append(seal);
  }
  const phones = [tel && `TEL ${tel}`, fax && `FAX ${fax}`].filter(Boolean).join('\u3000');
  block.append(name);
  for (const text of [address, phones, person && `担当者 ${person}`, registration && `登録番号 ${registration}`]) {
    if (text) block.append(cell('p', text));
  }
  return block;
}

// The quote's page as printed, by the office's settings ({settings, seal}: the seal's address or null).
export function buildQuote(estimate, shapes, office) {
  const style = office.settings.date_style;
  const page = document.createElement('article');
  page.className = 'print-quote';
  const parties = document.createElement('div');
  parties.className = 'quote-parties';
  parties.append(quoteClient(estimate), quoteIssuer(office));
  page.append(cell('h1', '御見積書'),
              termList('quote-ids', [['見積番号', estimate.quote_number], ['日付', dateText(estimate.date, style)]]),
              parties, quoteTable(estimate, shapes), quoteTotals(estimate),
              termList('quote-terms', [['有効期限', dateText(estimate.valid_until, style)], ['支払条件', estimate.payment_terms],
                                       ['工期', estimate.construction_period], ['備考', estimate.notes]]));
  return page;
}

// The order list on a sheet of its own, for the office rather than the client; null when the
// estimate has none.
export function buildOrderSheet(estimate) {
  const order = orderList(estimate, 'h2');
  if (!order) return null;
  const page = document.createElement('article');
  page.className = 'print-sheet print-order';
  page.append(order);
  return page;
}

// The title under which a quote is saved as a PDF: 見積書_2027-0001_山田工務店, without the
// characters that a file's name cannot hold.
export const pdfTitle = (estimate) =>
  ['見積書', estimate.quote_number, estimate.client].filter(Boolean).join('_').replace(/[\\/:*?"<>|\s]+/g, '_');
