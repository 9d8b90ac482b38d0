// A button that the page makes for a row of a table: its text, the label that says what it acts
// on (「山田邸」を開く, 2 番を削除), and what it does.
export function button(text, label, action) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = text;
  element.setAttribute('aria-label', label);
  element.addEventListener('click', action);
  return element;
}
