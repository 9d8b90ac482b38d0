// The order list (発注リスト) of an estimate as the server answered it: its panels by work width and
// length, then its trims by kind, as the screen and the quote show it.
import {trimName} from './takeoff.js';

const cell = (tag, text, className) => {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
};

// A table of `lines` (texts) under `headings`, its columns from `firstNumber` on figures.
function table(className, headings, lines, firstNumber) {
  const element = document.createElement('table');
  element.className = className;
  element.createTHead().insertRow().append(...headings.map((text, i) => {
    const th = cell('th', text, i >= firstNumber ? 'number' : '');
    th.scope = 'col';
    return th;
  }));
  const body = element.createTBody();
  for (const texts of lines) {
    body.insertRow().append(...texts.map((text, i) => cell('td', text, i >= firstNumber ? 'number' : '')));
  }
  return element;
}

// The trims of the estimate that have a length: [name, metres as the server wrote them].
export const trimsToOrder = (estimate) => (estimate.trims ?? []).filter((t) => Number(t.length) > 0)
    .map((t) => [trimName(t.kind), t.length]);

// Whether the estimate has anything to order: a panel, or a trim of some length.
export const hasOrder = (estimate) => (estimate.order_list ?? []).length > 0 || trimsToOrder(estimate).length > 0;

// The order list's tables, panels then trims, under the heading `headingTag`; null when there is
// nothing to order.
export function orderList(estimate, headingTag) {
  if (!hasOrder(estimate)) return null;
  const section = document.createElement('section');
  section.className = 'order-list';
  const panels = estimate.order_list.map((line) => [String(line.work_width), String(line.length), String(line.count),
                                                    line.total_length]);
  section.append(cell(headingTag, '発注リスト'));
  if (panels.length) section.append(table('order-panels', ['働き幅 (mm)', '板長 (mm)', '枚数', '総延長 (m)'], panels, 0));
  const trims = trimsToOrder(estimate);
  if (trims.length) section.append(table('order-trims', ['役物', '長さ (m)'], trims, 1));
  return section;
}
