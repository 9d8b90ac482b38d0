// The server's API: the shapes, the computation of rows, the rows of an input file.

async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(body),
  });
  return response;
}

async function failure(response) {
  try {
    return (await response.json()).error;
  } catch {
    return `HTTP ${response.status}`;
  }
}

export async function fetchShapes() {
  const response = await fetch('/api/shapes');
  if (!response.ok) throw new Error(await failure(response));
  return (await response.json()).shapes;
}

// The objects of ROOFCALC --format json for the rows, one a row.
export async function computeRows(shape, rows) {
  const response = await post(`/api/shapes/${shape}/rows`, {rows});
  if (!response.ok) throw new Error(await failure(response));
  return (await response.json()).rows;
}

// The text of ROOFCALC --format report or csv for rows that all compute.
export async function rowsText(shape, rows, format) {
  const response = await post(`/api/shapes/${shape}/rows`, {rows, format});
  if (!response.ok) throw new Error(response.status === 422 ? await response.text() : await failure(response));
  return response.text();
}

// The drawing of each row, as ROOFCALC --format svg makes it: [{line, svg}], or the row's error.
export async function rowDrawings(shape, rows) {
  const response = await post(`/api/shapes/${shape}/rows`, {rows, format: 'svg'});
  if (!response.ok) throw new Error(await failure(response));
  return (await response.json()).rows;
}

// The report's text and the drawing (SVG) of one row that computes, asked for together.
export async function reportAndDrawing(shape, values) {
  const [report, [drawing]] = await Promise.all([rowsText(shape, [values], 'report'), rowDrawings(shape, [values])]);
  return {report, svg: drawing.svg};
}

// The rows of a ROOFCALC input file: [{line, values}].
export async function inputFileRows(text) {
  const response = await post('/api/input-file', {text});
  if (!response.ok) throw new Error(await failure(response));
  return (await response.json()).rows;
}
