// The drawing of a roof as the server makes it, taken into the page as inline SVG: its text stays
// text on the screen and on paper.

// Shows the SVG document `svgText` in `figure`, in place of what it showed.
export function showDrawing(figure, svgText) {
  const parsed = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const svg = parsed.documentElement;
  if (svg.localName !== 'svg' || parsed.querySelector('parsererror')) {
    showDrawingNote(figure, '図を表示できません（図のデータが壊れています）。');
    return;
  }
  const drawing = document.importNode(svg, true);
  // The page shows several drawings at once (the form's and the printed roofs'): ids stay unique.
  for (const named of [drawing, ...drawing.querySelectorAll('[id]')]) named.removeAttribute('id');
  drawing.setAttribute('role', 'img');
  drawing.setAttribute('aria-label', drawing.querySelector('title')?.textContent ?? '屋根の図');
  figure.replaceChildren(drawing);
}

// A line of text in place of the drawing: why there is none.
export function showDrawingNote(figure, text) {
  const note = document.createElement('p');
  note.className = 'drawing-note';
  note.textContent = text;
  figure.replaceChildren(note);
}
