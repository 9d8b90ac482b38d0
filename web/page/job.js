// The job: the roofs that the user keeps together, in the browser's own storage, with their total,
// their csv, the rows of an input file and the printed pages.
import {computeRows, inputFileRows, reportAndDrawing, rowsText} from './api.js';
import {showDrawing} from './drawing.js';
import {areaColumn, inputColumns, shapeTitle} from './form.js';
import {computationMessage, valueMessage} from './messages.js';
import {showReport} from './report.js';

const storageKey = 'roofweb.job';

// A roof of the job: its shape's name, the values as typed, and its area from the computed row.
export function jobEntry(shape, values, row) {
  const area = areaColumn(shape).symbol;
  return {shape: shape.name, values, area: row[`${area}_value`], areaText: row[area]};
}

export function loadJob() {
  try {
    const entries = JSON.parse(localStorage.getItem(storageKey) ?? '[]');
    return Array.isArray(entries) ? entries : [];
  } catch {
    return [];
  }
}

export function saveJob(entries) {
  localStorage.setItem(storageKey, JSON.stringify(entries));
}

export const totalArea = (entries) => entries.reduce((sum, e) => sum + e.area, 0);

export function valuesText(shape, values) {
  return inputColumns(shape).map((c, i) => `${c.symbol}=${values[i]}`).join(', ');
}

function fillRow(tr, index, entry, shape) {
  tr.insertCell().textContent = String(index + 1);
  tr.insertCell().textContent = shapeTitle(shape);
  tr.insertCell().textContent = valuesText(shape, entry.values);
  const area = tr.insertCell();
  area.className = 'number';
  area.textContent = entry.areaText;
}

// The table of the job on the screen, with a button to edit and one to remove each roof.
export function showJob(table, totalCell, entries, shapes, actions) {
  const body = table.tBodies[0];
  body.replaceChildren();
  entries.forEach((entry, index) => {
    const shape = shapes.get(entry.shape);
    const tr = body.insertRow();
    fillRow(tr, index, entry, shape);
    const cell = tr.insertCell();
    const edit = document.createElement('button');
    edit.type = 'button';
    edit.textContent = '編集';
    edit.setAttribute('aria-label', `${index + 1} 番を編集`);
    edit.addEventListener('click', () => actions.edit(index));
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = '削除';
    remove.setAttribute('aria-label', `${index + 1} 番を削除`);
    remove.addEventListener('click', () => actions.remove(index));
    cell.append(edit, remove);
  });
  totalCell.textContent = totalArea(entries).toFixed(3);
}

// The csv of ROOFCALC --format csv for the roofs of each shape in turn, in the menu's order.
export async function jobCsv(entries, shapeList) {
  let csv = '';
  for (const shape of shapeList) {
    const rows = entries.filter((e) => e.shape === shape.name).map((e) => e.values);
    if (rows.length) csv += await rowsText(shape.name, rows, 'csv');
  }
  return csv;
}

export function download(text, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], {type}));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The roofs of a ROOFCALC input file for `shape`: the rows that compute, and a line of Japanese for
// each row that does not.
export async function roofsOfFile(text, shape) {
  const lines = await inputFileRows(text);
  const rows = await computeRows(shape.name, lines.map((l) => l.values));
  const roofs = [], refused = [];
  rows.forEach((row, i) => {
    const {line, values} = lines[i];
    if (!row.error) {
      roofs.push(jobEntry(shape, values, row));
      return;
    }
    const column = inputColumns(shape)[row.error_column - 1];
    const why = row.error_column === 0 ? computationMessage(row.error)
        : column ? valueMessage(column.symbol, row.error) : row.error;
    refused.push(`${line} 行目: ${why}`);
  });
  return {roofs, refused};
}

// The printed pages: one a roof with its report (and its drawing), then the job's list and total.
export async function buildPrintPages(container, entries, shapes) {
  const pages = [];
  for (const [index, entry] of entries.entries()) {
    const shape = shapes.get(entry.shape);
    const page = document.createElement('article');
    page.className = 'print-roof';
    const title = document.createElement('h2');
    title.textContent = `${index + 1}. ${shapeTitle(shape)}`;
    const report = document.createElement('pre');
    report.className = 'report';
    const shown = await reportAndDrawing(shape.name, entry.values);
    showReport(report, shown.report);
    const drawing = document.createElement('figure');
    drawing.className = 'drawing';
    showDrawing(drawing, shown.svg);
    page.append(title, report, drawing);
    pages.push(page);
  }
  const summary = document.createElement('article');
  summary.className = 'print-summary';
  const title = document.createElement('h2');
  title.textContent = 'ジョブ一覧';
  const table = document.createElement('table');
  table.className = 'job-table';
  table.createTHead().insertRow().append(
      ...['番号', '屋根の形', '入力値', '面積 (m2)'].map((text) => {
        const th = document.createElement('th');
        th.textContent = text;
        return th;
      }));
  const body = table.createTBody();
  entries.forEach((entry, index) => fillRow(body.insertRow(), index, entry, shapes.get(entry.shape)));
  const total = table.createTFoot().insertRow();
  const label = document.createElement('th');
  label.colSpan = 3;
  label.textContent = '合計';
  const sum = total.insertCell();
  sum.className = 'number';
  sum.textContent = totalArea(entries).toFixed(3);
  total.prepend(label);
  summary.append(title, table);
  pages.push(summary);
  container.replaceChildren(...pages);
}
