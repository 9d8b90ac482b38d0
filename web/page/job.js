// The roofs of an estimate as a job: their csv, the rows of an input file, the printed pages, and the
// job that the page once kept in the browser's own storage.
import {computeRows, inputFileRows, rowShown, rowsText} from './api.js';
import {showDrawing} from './drawing.js';
import {inputColumns, shapeTitle} from './form.js';
import {rowError} from './messages.js';
import {buildOrderSheet, buildQuote} from './quote.js';
import {showReport} from './report.js';

// Where the page kept its job before estimates were saved in the server: [{shape, values, ...}].
const jobStorageKey = 'roofweb.job';
const offeredKey = 'roofweb.job.offered';

// A roof of an estimate as the page adds it: its shape's name, the values as typed, one at no price
// by its area with its crown, with the takeoff settings of its own (none: the estimate's).
export const newRow = (shape, values, takeoff = {}) =>
  ({kind: 'roof', shape: shape.name, values, label: '', count: 1, unit_price: 0, pricing: 'm2', takeoff, crown: true});

// The roofs of the job that this browser kept, of the shapes known, not yet offered as an estimate.
export function jobToOffer(shapes) {
  if (localStorage.getItem(offeredKey)) return [];
  try {
    const entries = JSON.parse(localStorage.getItem(jobStorageKey) ?? '[]');
    if (!Array.isArray(entries)) return [];
    return entries.filter((e) => shapes.has(e?.shape) && Array.isArray(e.values) &&
                                 e.values.every((v) => typeof v === 'string'))
        .map((e) => newRow(shapes.get(e.shape), e.values));
  } catch {
    return [];
  }
}

// The kept job was offered and answered: it is not offered again, and stays where it is.
export function jobOffered() {
  localStorage.setItem(offeredKey, new Date().toISOString());
}

export function valuesText(shape, values) {
  return inputColumns(shape).map((c, i) => `${c.symbol}=${values[i]}`).join(', ');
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
      roofs.push(newRow(shape, values));
      return;
    }
    refused.push(`${line} 行目: ${rowError(inputColumns(shape), row).why}`);
  });
  return {roofs, refused};
}

// The report and the drawing of each roof as printed, by shape and values: a change of price or
// label prints again without asking the server.
const printedRoofs = new Map();

function roofPrinted(shape, values) {
  const key = JSON.stringify([shape, values]);
  if (!printedRoofs.has(key)) {
    printedRoofs.set(key, rowShown(shape, values).catch((error) => {
      printedRoofs.delete(key);
      throw error;
    }));
  }
  return printedRoofs.get(key);
}

// A roof's printed page: its report and its drawing.
async function roofPage(index, row, shape) {
  const page = document.createElement('article');
  page.className = 'print-sheet print-roof';
  const title = document.createElement('h2');
  title.textContent = [`${index + 1}.`, row.label, shapeTitle(shape)].filter(Boolean).join(' ');
  const report = document.createElement('pre');
  report.className = 'report';
  const shown = await roofPrinted(shape.name, row.values);
  showReport(report, shown.report);
  const drawing = document.createElement('figure');
  drawing.className = 'drawing';
  showDrawing(drawing, shown.svg);
  page.append(title, report, drawing);
  return page;
}

// The printed pages of the estimate as the server answered it, by the office's settings: the
// quote, then the sheets for the office: the order list, and one page a roof that computes with
// its report and its drawing. Resolves once the seal's image, if any, can be printed.
export async function buildPrintPages(container, estimate, shapes, office) {
  const roofs = estimate.rows.map((row, index) => ({row, index, shape: shapes.get(row.shape)}))
      .filter(({row, shape}) => shape && !row.error);
  const pages = await Promise.all(roofs.map(({row, index, shape}) => roofPage(index, row, shape)));
  const quote = buildQuote(estimate, shapes, office);
  container.replaceChildren(quote, ...[buildOrderSheet(estimate)].filter(Boolean), ...pages);
  await quote.querySelector('.seal')?.decode().catch(() => {});  // printed without it where it does not load
}
