// The saved estimates, newest first, as the server lists them: found by name, client or site, each
// to open, duplicate or delete.
import {listEstimates} from './api.js';
import {button} from './button.js';
import {dateText, yenText} from './quote.js';

// An ISO time of the server as the local date and time to the minute: 2026-12-21 13:50.
function timeText(iso) {
  const time = new Date(iso);
  if (Number.isNaN(time.getTime())) return iso ?? '';
  const two = (n) => String(n).padStart(2, '0');
  return `${time.getFullYear()}-${two(time.getMonth() + 1)}-${two(time.getDate())} ` +
         `${two(time.getHours())}:${two(time.getMinutes())}`;
}

// elements: table, search, empty (what the list says when it lists none), message; actions: open(id), duplicate(id), remove(summary).
export function createEstimateList(elements, actions) {
  let openId = 0;
  let asked = 0;  // the number of the latest listing; older answers are dropped
  let timer = 0;

  function show(estimates, query) {
    const body = elements.table.tBodies[0];
    body.replaceChildren();
    for (const summary of estimates) {
      const tr = body.insertRow();
      if (summary.id === openId) tr.setAttribute('aria-current', 'true');
      const name = summary.name || '（名称なし）';
      for (const text of [name, summary.client, summary.site, dateText(summary.date)]) {
        tr.insertCell().textContent = text;
      }
      const total = tr.insertCell();
      total.className = 'number';
      total.textContent = yenText(summary.total);
      tr.insertCell().textContent = timeText(summary.updated);
      tr.insertCell().append(button('開く', `「${name}」を開く`, () => actions.open(summary.id)),
                             button('複製', `「${name}」を複製`, () => actions.duplicate(summary.id)),
                             button('削除', `「${name}」を削除`, () => actions.remove(summary)));
    }
    elements.table.hidden = estimates.length === 0;
    elements.empty.textContent = estimates.length ? ''
        : query ? `「${query}」を名称・客先・現場に含む見積はありません。` : '保存された見積はまだありません。';
  }

  async function refresh() {
    const number = ++asked;
    const query = elements.search.value.trim();
    try {
      const estimates = await listEstimates(query);
      if (number === asked) show(estimates, query);
    } catch (error) {
      if (number === asked) elements.message.textContent = `見積の一覧を読めません: ${error.message}`;
    }
  }

  elements.search.addEventListener('input', () => {
    clearTimeout(timer);
    timer = setTimeout(refresh, 200);
  });

  return {
    refresh,
    // The estimate now open, marked in the list.
    opened(id) {
      openId = id;
      for (const tr of elements.table.tBodies[0].rows) tr.removeAttribute('aria-current');
    },
  };
}
