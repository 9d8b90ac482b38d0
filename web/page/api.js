// The server's API: the shapes, the computation of rows, the rows of an input file, the saved
// estimates and the office's settings.
import {storedLine} from './lines.js';
import {refusalMessage} from './messages.js';

// A request of `method`, with `body` as JSON when there is one.
async function send(method, path, body) {
  const init = {method, headers: {}};
  if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  return fetch(path, init);
}

// A refused request as an error: its message the page's Japanese for the answer's code (or the
// server's reason), with the status, the code (key_needed, no_estimate, disk_full...) and the field
// it names.
async function refusal(response) {
  let answer = null;
  try {
    answer = await response.json();
  } catch {
    // no JSON: the status alone says it
  }
  const message = refusalMessage(answer) ?? `HTTP ${response.status}`;
  return Object.assign(new Error(message), {status: response.status, code: answer?.code, field: answer?.field});
}

// The answer's JSON; a refusal is thrown with its status and code.
async function answerOf(response) {
  if (!response.ok) throw await refusal(response);
  return response.json();
}

// The shapes; a refusal is thrown with its status and code (key_needed: the address lacks the
// server's key).
export async function fetchShapes() {
  return (await answerOf(await fetch('/api/shapes'))).shapes;
}

// The price the office last saved for each shape and pricing: [{shape, pricing, unit_price}].
export async function officePrices() {
  return (await answerOf(await fetch('/api/office/prices'))).prices;
}

// The objects of ROOFCALC --format json for the rows, one a row.
export async function computeRows(shape, rows) {
  return (await answerOf(await send('POST', `/api/shapes/${shape}/rows`, {rows}))).rows;
}

// The text of ROOFCALC --format report or csv for rows that all compute.
export async function rowsText(shape, rows, format) {
  const response = await send('POST', `/api/shapes/${shape}/rows`, {rows, format});
  if (response.status === 422) throw new Error(await response.text());
  if (!response.ok) throw await refusal(response);
  return response.text();
}

// One row's json object (with its takeoff where `takeoff` gives the settings of the rows request),
// its report's text and its drawing (SVG), in one request: {row, report, svg}; report '' and svg
// null when the row does not compute.
export async function rowShown(shape, values, takeoff = undefined) {
  const answer = await answerOf(await send('POST', `/api/shapes/${shape}/rows`,
                                           {rows: [values], formats: ['json', 'report', 'svg'], takeoff}));
  return {row: answer.json[0], report: answer.report ?? '', svg: answer.svg[0].svg ?? null};
}

// The rows of a ROOFCALC input file: [{line, values}].
export async function inputFileRows(text) {
  return (await answerOf(await send('POST', '/api/input-file', {text}))).rows;
}

const estimatePath = (id) => `/api/estimates/${id}`;

// A page of the saved estimates, newest change first, those whose name, client or site holds
// `query` when it is given: {estimates, next}, next the cursor of the following page (null at the
// last), which `after` asks for.
export async function listEstimates(query = '', after = null) {
  const asked = [];
  if (query) asked.push(`q=${encodeURIComponent(query)}`);
  if (after !== null) asked.push(`after=${encodeURIComponent(after)}`);
  const path = asked.length ? `/api/estimates?${asked.join('&')}` : '/api/estimates';
  const {estimates, next} = await answerOf(await fetch(path));
  return {estimates, next};
}

export async function fetchEstimate(id) {
  return answerOf(await fetch(estimatePath(id)));
}

// A new estimate of `fields` (its name at least): the estimate as stored, with its id.
export async function createEstimate(fields) {
  return answerOf(await send('POST', '/api/estimates', fields));
}

// Saves the estimate's fields over the revision they were read at: {estimate} as stored now, or
// {conflict} with the estimate that someone else stored meanwhile; throws on any other refusal,
// with its status and code.
export async function saveEstimate(id, fields, revision) {
  const response = await send('PUT', estimatePath(id), {...fields, revision});
  if (response.status === 409) {
    const answer = await response.clone().json().catch(() => null);
    if (answer?.code === 'stale_revision') return {conflict: answer.estimate};
  }
  return {estimate: await answerOf(response)};
}

export async function deleteEstimate(id) {
  return answerOf(await send('DELETE', estimatePath(id)));
}

// The address of the estimate's export as a workbook ('xlsx') or a csv ('csv').
export const exportPath = (id, kind) => `${estimatePath(id)}/export.${kind}`;

// The fields of an estimate that the server stores, without the figures that it computes.
export function storedFields(estimate) {
  const {name, client, site, date, notes, tax_rate, takeoff, trim_prices} = estimate;
  const {honorific, valid_until, payment_terms, construction_period} = estimate;
  const rows = estimate.rows.map(storedLine);
  return {name, client, site, date, notes, tax_rate, takeoff, trim_prices, rows, honorific, valid_until, payment_terms,
          construction_period};
}

// The office's settings printed on every quote (company, address, tel, fax, person, registration,
// date_style, seal).
export async function fetchOffice() {
  return answerOf(await fetch('/api/office'));
}

// Saves the settings given; the answer is the settings as stored.
export async function saveOffice(settings) {
  return answerOf(await send('PUT', '/api/office', settings));
}

// The seal's image, which the server checks is a PNG; the answer is the settings.
export async function saveSeal(file) {
  return answerOf(await fetch('/api/office/seal', {method: 'PUT', headers: {'Content-Type': 'image/png'}, body: file}));
}

export async function deleteSeal() {
  return answerOf(await send('DELETE', '/api/office/seal'));
}

// The seal's address; `version` changes with each upload, so that the browser does not show an old one.
export const sealPath = (version) => `/api/office/seal?v=${version}`;
