// The saved estimates, newest change first, a page at a time as the server lists them: found by
// name, client, site or quote number, each to open, duplicate or delete. An estimate saved or deleted through
// this page is changed in the list from the save's answer alone: the list is never read again for
// it, however many estimates the office keeps.
import {listEstimates} from './api.js';
import {button} from './button.js';
import {dateText} from './dates.js';
import {yenText} from './quote.js';

const searchDelay = 300;  // the search is asked for once the user has stopped typing this long

// An ISO time of the server as the local date and time to the minute: 2026-12-21 13:50.
function timeText(iso) {
  const time = new Date(iso);
  if (Number.isNaN(time.getTime())) return iso ?? '';
  const two = (n) => String(n).padStart(2, '0');
  return `${time.getFullYear()}-${two(time.getMonth() + 1)}-${two(time.getDate())} ` +
         `${two(time.getHours())}:${two(time.getMinutes())}`;
}

// ASCII letters in lower case, the rest as it is: the server's search finds either case of those.
const folded = (text) => (text ?? '').replace(/[A-Z]/g, (c) => c.toLowerCase());

// Whether the server's search for `query` finds the estimate: its name, client, site or quote
// number holds it.
const holds = (summary, query) => !query ||
  [summary.name, summary.client, summary.site, summary.quote_number].some((text) => folded(text).includes(folded(query)));

// elements: table, search, empty (what the list says when it lists none), message, more (the
// button that shows the next page); open, the open estimate, marked in the list; actions:
// open(id), duplicate(id), remove(summary).
export function createEstimateList(elements, open, actions) {
  const body = elements.table.tBodies[0];
  const rows = new Map();  // the row of each estimate listed, by id
  let query = '';          // the search of the estimates listed
  let next = null;         // the cursor of the page after those listed, or null at the last
  let listing = 0;         // the number of the latest listing: an answer to an older one is dropped
  let more = null;         // the next page on its way, or null
  let timer = 0;
  let unread = false;      // the list message says that the list could not be read
  let observer = null;     // watches the end of the list, where the browser has the means
  // For each page on its way, the saves and deletions made since it was asked: replayed over its
  // answer, which may have left the server before them.
  const since = new Set();

  function rowOf(summary) {
    const tr = document.createElement('tr');
    tr.dataset.revision = summary.revision;
    if (summary.id === open.id && !open.gone) tr.setAttribute('aria-current', 'true');
    const name = summary.name || '（名称なし）';
    for (const text of [name, summary.client, summary.site, dateText(summary.date)]) {
      tr.insertCell().textContent = text;
    }
    const total = tr.insertCell();
    total.className = 'number';
    total.textContent = yenText(summary.total);
    tr.insertCell().textContent = summary.quote_number ?? '';
    tr.insertCell().textContent = timeText(summary.updated);
    tr.insertCell().append(button('開く', `「${name}」を開く`, () => actions.open(summary.id)),
                           button('複製', `「${name}」を複製`, () => actions.duplicate(summary.id)),
                           button('削除', `「${name}」を削除`, () => actions.remove(summary)));
    return tr;
  }

  // What the list says under it, and whether it offers more.
  function state() {
    elements.table.hidden = rows.size === 0;
    elements.more.hidden = next === null;
    elements.empty.textContent = rows.size || next !== null ? ''
        : query ? `「${query}」を名称・客先・現場・見積番号に含む見積はありません。` : '保存された見積はまだありません。';
  }

  // A page listed: the message that the list could not be read goes, and the end of the list is
  // looked at anew, since a page that leaves it in sight calls for the next at once.
  function pageShown() {
    state();
    if (unread) elements.message.textContent = '';
    unread = false;
    observer?.unobserve(elements.more);
    observer?.observe(elements.more);
  }

  function unreadable(why) {
    elements.message.textContent = why;
    unread = true;
  }

  // The estimate as just saved, first as the newest change, or left out when the search does not
  // find it any more; an answer older than the version listed changes nothing.
  function place(estimate) {
    const listed = rows.get(estimate.id);
    if (listed && Number(listed.dataset.revision) > estimate.revision) return;
    listed?.remove();
    rows.delete(estimate.id);
    if (holds(estimate, query)) {
      const tr = rowOf(estimate);
      rows.set(estimate.id, tr);
      body.prepend(tr);
    }
  }

  function drop(id) {
    rows.get(id)?.remove();
    rows.delete(id);
  }

  function apply(change) {
    if (change.saved) place(change.saved);
    else drop(change.removed);
  }

  function record(change) {
    for (const changes of since) changes.push(change);
    apply(change);
    state();
  }

  // A page of the list for `search` after `cursor`, with the changes made while it was on its way.
  async function page(search, cursor) {
    const changes = [];
    since.add(changes);
    try {
      return {...(await listEstimates(search, cursor)), changes};
    } finally {
      since.delete(changes);
    }
  }

  // The listed page's estimates below those listed, each once (a save may have listed one first).
  function append(estimates) {
    for (const summary of estimates) {
      if (rows.has(summary.id)) continue;
      const tr = rowOf(summary);
      rows.set(summary.id, tr);
      body.append(tr);
    }
  }

  // The first page for the search as it stands, in place of what is listed.
  async function refresh() {
    clearTimeout(timer);
    const number = ++listing;
    const search = elements.search.value.trim();
    more = null;
    try {
      const answer = await page(search, null);
      if (number !== listing) return;
      query = search;
      next = answer.next;
      rows.clear();
      body.replaceChildren();
      append(answer.estimates);
      answer.changes.forEach(apply);
      pageShown();
    } catch (error) {
      if (number === listing) unreadable(`見積の一覧を読めません: ${error.message}`);
    }
  }

  // The next page below those listed; one at a time.
  async function showMore() {
    if (next === null || more) return more;
    const number = listing;
    more = (async () => {
      try {
        const answer = await page(query, next);
        if (number !== listing) return;
        next = answer.next;
        append(answer.estimates);
        answer.changes.forEach(apply);
        pageShown();
      } catch (error) {
        if (number === listing) unreadable(`見積の一覧の続きを読めません: ${error.message}`);
      } finally {
        if (number === listing) more = null;
      }
    })();
    return more;
  }

  elements.search.addEventListener('input', () => {
    clearTimeout(timer);
    timer = setTimeout(refresh, searchDelay);
  });
  elements.more.addEventListener('click', showMore);
  // The next page comes as the user scrolls to the end of the list, where the button is.
  if ('IntersectionObserver' in window) {
    observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) showMore();
    }, {rootMargin: '200px'});
    observer.observe(elements.more);
  }

  return {
    refresh,
    // The estimate as a save answered it: listed first, as the newest change.
    saved: (estimate) => record({saved: estimate}),
    // The estimate as read from the server: listed first when it was saved elsewhere since it was
    // listed, else left where it is.
    read(estimate) {
      const listed = rows.get(estimate.id);
      if (listed && Number(listed.dataset.revision) < estimate.revision) record({saved: estimate});
    },
    // The estimate deleted, here or elsewhere: no longer listed.
    removed: (id) => record({removed: id}),
    // The estimate open now (none once it was deleted elsewhere), marked in the list.
    markOpen() {
      for (const [listedId, tr] of rows) {
        if (listedId === open.id && !open.gone) tr.setAttribute('aria-current', 'true');
        else tr.removeAttribute('aria-current');
      }
    },
  };
}
