// The form of one shape: a field for each typed value, labelled by the dialog's prompt, the
// results, the report and the drawing computed on the server as the user types.
import {rowShown} from './api.js';
import {showDrawing, showDrawingNote} from './drawing.js';
import {fieldHint} from './field-hints.js';
import {angleWarning, computationMessage, misreadMessage, valueMessage} from './messages.js';
import {showReport} from './report.js';
import {createTakeoff} from './takeoff.js';

export const inputColumns = (shape) => shape.columns.filter((c) => c.kind === 'input');
// A shape's name as the page and the quote write it: 円錐屋根（完全円錐）.
export const shapeTitle = (shape) => shape.display_title;

// The roof's area: its last area column, with the crown strip where a shape has two.
export function areaColumn(shape) {
  const areas = shape.columns.filter((c) => c.unit === 'm2');
  return areas[areas.length - 1];
}

// The units of the results as the report prints them beside the values: the slope angle in
// "deg.", the slope as a decimal fraction in "syosu".
const unitText = {mm: 'mm', deg: 'deg.', m2: 'm2', '': 'syosu'};

export function createForm(elements, onComputed) {
  let shape = null;
  let computed = null;  // the json row of the values shown, when it computes
  let asked = 0;        // the number of the latest computation; older answers are dropped
  let timer = 0;
  const takeoff = createTakeoff(elements.takeoff, () => scheduleCompute());

  function fieldOf(index) {
    return elements.fields.querySelector(`#value-${index}`);
  }

  function clearMessages() {
    for (const p of elements.fields.querySelectorAll('.message')) {
      p.textContent = '';
      p.classList.remove('warning');
    }
    for (const input of elements.fields.querySelectorAll('input')) input.removeAttribute('aria-invalid');
    elements.rowMessage.textContent = '';
    elements.rowMessage.classList.remove('hint');
  }

  function showResults(row) {
    const body = elements.results.tBodies[0];
    body.replaceChildren();
    if (!row) return;
    for (const column of shape.columns) {
      if (column.kind === 'input') continue;
      const tr = body.insertRow();
      tr.insertCell().textContent = column.name;
      tr.insertCell().textContent = column.symbol;
      const value = tr.insertCell();
      value.textContent = row[column.symbol];
      value.className = 'number';
      tr.insertCell().textContent = unitText[column.unit] ?? column.unit;
    }
  }

  function showError(row) {
    if (row.error_column === 0) {
      elements.rowMessage.textContent = computationMessage(row);
      return;
    }
    const index = row.error_column - 1;
    const input = fieldOf(index);
    if (!input) {
      elements.rowMessage.textContent = row.error;
      return;
    }
    // Nothing typed yet is no fault: a plain hint, not an error.
    if (input.value === '' && !input.dataset.touched) {
      elements.rowMessage.textContent = '値を入力すると計算します。';
      elements.rowMessage.classList.add('hint');
      return;
    }
    refuseAt(index, valueMessage(inputColumns(shape)[index].symbol, row));
  }

  function refuseAt(index, text) {
    fieldOf(index).setAttribute('aria-invalid', 'true');
    elements.fields.querySelector(`#message-${index}`).textContent = text;
  }

  // The circumferential angle, the input in degrees, taken as the row read it.
  function warnOfAngle(row) {
    const index = inputColumns(shape).findIndex((c) => c.unit === 'deg');
    const warning = index < 0 ? null : angleWarning(row[`${inputColumns(shape)[index].symbol}_value`]);
    if (!warning) return;
    const message = elements.fields.querySelector(`#message-${index}`);
    message.textContent = warning;
    message.classList.add('warning');
  }

  async function compute() {
    const number = ++asked;
    const values = readValues();
    // A value that the server would read otherwise than it looks is not sent at all.
    const misread = values.map(misreadMessage);
    const settings = takeoff.settings();
    let row = null, shown = {report: '', svg: null};
    if (!misread.some(Boolean)) {
      try {
        ({row, ...shown} = await rowShown(shape.name, values, settings.asked));
      } catch (error) {
        if (number !== asked) return;
        clearMessages();
        elements.rowMessage.textContent = `サーバーに接続できません: ${error.message}`;
        showDrawingNote(elements.drawing, '図はありません（サーバーに接続できません）。');
        return;
      }
      if (number !== asked) return;
    }
    clearMessages();
    computed = row && !row.error ? row : null;
    showResults(computed);
    takeoff.show(computed, settings.readable);
    showReport(elements.report, shown.report);
    if (shown.svg) {
      showDrawing(elements.drawing, shown.svg);
    } else {
      showDrawingNote(elements.drawing, '図はありません：計算できる値になると表示します。');
    }
    if (row?.error) showError(row);
    misread.forEach((text, index) => text && refuseAt(index, text));
    if (computed) warnOfAngle(computed);
    onComputed(computed);
  }

  function scheduleCompute() {
    clearTimeout(timer);
    timer = setTimeout(compute, 120);
  }

  function readValues() {
    return inputColumns(shape).map((_, i) => fieldOf(i).value);
  }

  function buildFields(values) {
    elements.fields.replaceChildren();
    inputColumns(shape).forEach((column, i) => {
      const field = document.createElement('div');
      field.className = 'field';
      const label = document.createElement('label');
      label.htmlFor = `value-${i}`;
      label.textContent = column.label;
      const input = document.createElement('input');
      input.id = `value-${i}`;
      input.name = column.symbol;
      input.type = 'text';
      input.inputMode = 'decimal';
      input.spellcheck = false;
      input.value = values[i] ?? '';
      const {placeholder, note} = fieldHint(shape, column, i);
      input.placeholder = placeholder;
      const hint = document.createElement('p');
      hint.className = 'field-hint';
      hint.id = `hint-${i}`;
      hint.textContent = note;
      input.setAttribute('aria-describedby', `hint-${i} message-${i}`);
      input.addEventListener('input', () => {
        input.dataset.touched = 'yes';
        scheduleCompute();
      });
      input.addEventListener('blur', () => {
        if (!input.dataset.touched) {
          input.dataset.touched = 'yes';
          scheduleCompute();
        }
      });
      const message = document.createElement('p');
      message.className = 'message';
      message.id = `message-${i}`;
      message.setAttribute('aria-live', 'polite');
      field.append(label, input, hint, message);
      elements.fields.append(field);
    });
  }

  return {
    // The form's takeoff settings as typed: {asked, readable}, as the rows request names them.
    takeoffSettings: () => takeoff.settings(),
    // The settings fields show those of `settings` (a roof's), and the roof is computed by them.
    showSettings(settings) {
      takeoff.showSettings(settings);
    },
    show(newShape, values = []) {
      shape = newShape;
      computed = null;
      elements.title.textContent = shapeTitle(shape);
      buildFields(values);
      if (values.length) {
        for (const input of elements.fields.querySelectorAll('input')) input.dataset.touched = 'yes';
      }
      compute();
    },
    focusFirst() {
      fieldOf(0)?.focus();
    },
    values: readValues,
    shape: () => shape,
    computed: () => computed,
    // Waits for the values as they stand now to be computed.
    settle: () => {
      clearTimeout(timer);
      return compute();
    },
  };
}
