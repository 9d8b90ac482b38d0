// The page: the saved estimates, the one open with its lines and the server's figures for them, the
// shapes to choose from and the form of the chosen one.
import {createEstimate, deleteEstimate, exportPath, fetchEstimate, fetchShapes, officePrices, storedFields} from './api.js';
import {createEstimateList} from './estimate-list.js';
import {createEstimateView} from './estimate-view.js';
import {lastPrice, newHeading, newItem} from './lines.js';
import {createForm, shapeTitle} from './form.js';
import {buildPrintPages, download, jobCsv, jobOffered, jobToOffer, newRow, roofsOfFile} from './job.js';
import {createOffice} from './office.js';
import {createOpenEstimate} from './open-estimate.js';
import {pdfTitle, quoteParticulars, quoteTable} from './quote.js';
import {createQuoteFields} from './quote-fields.js';
import {createSaver} from './saver.js';
import {buildSettingFields} from './takeoff.js';
import {watchStored} from './watch.js';

const $ = (id) => document.getElementById(id);

// Without the shapes the page can do nothing: it says why, and what to open instead.
const shapeList = await fetchShapes().catch((error) => {
  const keyRefused = error.code === 'key_needed' || error.code === 'key_wrong';
  $('page-message').textContent = keyRefused ? error.message : `サーバーに接続できません: ${error.message}`;
  $('page-message').hidden = false;
  throw error;
});
const shapes = new Map(shapeList.map((s) => [s.name, s]));
const open = createOpenEstimate();  // the estimate open, if any: all the page knows of it
let printed = Promise.resolve();
let looking = false;  // while the stored version of the open estimate is asked for
let lookAfter = false;  // the user came back meanwhile: it is asked for again once answered

const goneWhy = 'この見積はほかの画面で削除されました。';
const undoTime = 10000;  // how long a deleted line can be put back before its deletion is saved
let undoTimer = 0;
const saveStates = {saved: '保存済み', saving: '保存中…', failed: '保存できません',
                    conflict: '保存できません（ほかの人が変更しました）',
                    waiting: `削除は ${undoTime / 1000} 秒後に保存します（元に戻せます）`};

buildSettingFields($('takeoff-fields'), 'takeoff');
buildSettingFields($('estimate-takeoff-fields'), 'estimate-takeoff', '形の既定');

const form = createForm(
    {title: $('roof-title'), fields: $('fields'), rowMessage: $('row-message'), results: $('results'),
     report: $('report'), drawing: $('drawing'),
     takeoff: {table: $('takeoff'), trims: $('trims'), message: $('takeoff-message'), fields: $('takeoff-fields')}},
    // Not disabled, only marked: Enter in a field still submits while the last value is computed.
    (computed) => { $('add').setAttribute('aria-disabled', String(!computed)); });

const view = createEstimateView(
    {particulars: $('particulars'), takeoff: $('estimate-takeoff'), table: $('job-table'), orderList: $('order-list'),
     taxMessage: $('message-tax-rate')}, open, shapes,
    {changed, edit, remove: removeLine, move: moveLine});

const quoteFields = createQuoteFields($('particulars'), open, changed);

// The issuer printed on every quote: a change of it prints the open estimate's quote again.
const office = await createOffice({dialog: $('office'), opener: $('office-open')}, () => {
  if (open.stored) estimateShown(open.stored);
});

const list = createEstimateList(
    {table: $('estimate-list'), search: $('search'), empty: $('list-empty'), message: $('list-message'),
     more: $('list-more')},
    open, {open: (id) => openById(id), duplicate, remove: removeEstimate});

function showSaveState(kind, why) {
  $('save-state').textContent = why ? `${saveStates[kind]}：${why}` : saveStates[kind];
  $('save-state').dataset.state = kind;
}

const saver = createSaver(open, {
  state(kind, why) {
    showSaveState(kind, why);
    if (kind === 'saving') view.stale();
  },
  saved(estimate, latest) {
    // A line deleted since it was sent is not among the page's lines: the figures wait for the next save.
    if (latest && !open.deleted) {
      view.figures(estimate);
      estimateShown(estimate);
    }
    list.saved(estimate);
  },
  conflict: showConflict,
  gone: showGone,
});

const estimateLink = (id) => `${location.pathname}${location.search}#estimate-${id}`;
const linkedId = () => Number(/^#estimate-(\d+)$/.exec(location.hash)?.[1] ?? 0);
// The page's address with no estimate's link, once none is open or the one linked is not there.
const unlinkEstimate = () => history.replaceState(null, '', `${location.pathname}${location.search}`);

function chooseShape(shape, values = []) {
  const radio = document.querySelector(`input[name="shape"][value="${shape.name}"]`);
  radio.checked = true;
  form.show(shape, values);
}

function buildShapePicker() {
  for (const shape of shapeList) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'shape';
    radio.value = shape.name;
    radio.addEventListener('change', () => {
      stopEditing();
      form.show(shape);
    });
    label.append(radio, ` ${shapeTitle(shape)}`);
    $('shapes').append(label);
  }
}

// The parts of the page that follow the estimate as saved: its title, its exports, its printed pages.
function estimateShown(estimate) {
  const name = estimate.name || '（名称なし）';
  $('estimate-title').textContent = `見積：${name}`;
  document.title = `${name} - 屋根面積の計算・見積`;
  $('export-xlsx').href = exportPath(estimate.id, 'xlsx');
  $('export-csv').href = exportPath(estimate.id, 'csv');
  printed = buildPrintPages($('print-pages'), estimate, shapes, office).catch((error) => {
    $('job-message').textContent = `印刷用のページを作れません: ${error.message}`;
  });
}

function showEstimate(estimate) {
  dropUndo();
  open.open(estimate);
  $('conflict').hidden = true;
  $('gone').hidden = true;
  $('no-estimate').hidden = true;
  $('estimate-body').hidden = false;
  stopEditing();
  view.show();
  quoteFields.show();
  saver.opened();
  estimateShown(estimate);
  history.replaceState(null, '', estimateLink(estimate.id));
  list.markOpen();
}

function closeEstimate() {
  dropUndo();
  open.close();
  saver.closed();
  $('conflict').hidden = true;
  $('gone').hidden = true;
  stopEditing();
  view.clear();
  $('estimate-body').hidden = true;
  $('no-estimate').hidden = false;
  $('estimate-title').textContent = '見積';
  document.title = '屋根面積の計算・見積';
  $('print-pages').replaceChildren();
  unlinkEstimate();
  list.markOpen();
}

// Whether the open estimate may be left: its changes saved, or the user lets them go.
async function mayLeave() {
  saveDeletion();
  if (!open.stored || (await saver.settled()) === 'saved') return true;
  if (open.gone) {
    return confirm(`見積「${open.stored.name}」はほかの画面で削除されました。この画面の版を保存せずにほかの見積へ移りますか？`);
  }
  return confirm(`見積「${open.stored.name}」の変更は保存されていません。保存せずにほかの見積へ移りますか？`);
}

async function openById(id) {
  if (open.id !== id && !(await mayLeave())) return;
  try {
    const estimate = await fetchEstimate(id);
    showEstimate(estimate);
    list.read(estimate);
  } catch (error) {
    $('list-message').textContent = `見積を開けません: ${error.message}`;
    if (linkedId() === id) unlinkEstimate();
    if (error.code === 'no_estimate') list.removed(id);
  }
}

// A new estimate of `fields`, opened; null when the server refuses it.
async function newEstimate(fields) {
  if (!(await mayLeave())) return null;
  try {
    const estimate = await createEstimate({name: '新しい見積', ...fields});
    showEstimate(estimate);
    list.saved(estimate);
    return estimate;
  } catch (error) {
    $('list-message').textContent = `見積を作れません: ${error.message}`;
    return null;
  }
}

async function duplicate(id) {
  if (open.id === id) {
    saveDeletion();
    await saver.settled();
  }
  try {
    const original = await fetchEstimate(id);
    const copy = await newEstimate({...storedFields(original), name: `${original.name} のコピー`});
    if (copy) $('list-message').textContent = `「${original.name}」を複製し、「${copy.name}」を開きました。`;
  } catch (error) {
    $('list-message').textContent = `見積を複製できません: ${error.message}`;
  }
}

async function removeEstimate(summary) {
  if (!confirm(`見積「${summary.name}」を削除しますか？削除すると元に戻せません。`)) return;
  try {
    await deleteEstimate(summary.id);
    if (open.id === summary.id) closeEstimate();
    list.removed(summary.id);
    $('list-message').textContent = `見積「${summary.name}」を削除しました。`;
  } catch (error) {
    $('list-message').textContent = `見積「${summary.name}」を削除できません: ${error.message}`;
    if (error.code === 'no_estimate') list.removed(summary.id);
  }
}

// After every edit: the estimate's fields as they stand, saved a moment later. A line deleted
// before it is saved with them, and can no longer be put back.
function changed() {
  if (!open.stored) return;
  dropUndo();
  const {fields, why} = view.fields();
  if (why) saver.invalid(why);
  else saver.changed({...fields, ...quoteFields.fields()});
}

function showConflict(stored) {
  list.saved(stored);
  $('conflict-theirs').replaceChildren(quoteParticulars(stored), quoteTable(stored, shapes));
  $('conflict').hidden = false;
}

// The open estimate deleted elsewhere: this page's version stays on the screen, nothing more is
// sent, and the user keeps it as a new estimate or closes it.
function showGone() {
  open.theirs = null;
  $('conflict').hidden = true;
  $('gone-message').textContent = '';
  $('gone').hidden = false;
  saver.lost(goneWhy);
  unlinkEstimate();
  list.removed(open.id);
  list.markOpen();
}

// This page's version of the estimate deleted elsewhere, stored as a new estimate and opened.
async function keepAsNew() {
  const {fields, why} = view.fields();
  if (why) {
    $('gone-message').textContent = `新しい見積として保存できません：${why}`;
    return;
  }
  $('gone-keep').disabled = true;
  try {
    const estimate = await createEstimate({...fields, ...quoteFields.fields()});
    showEstimate(estimate);
    list.saved(estimate);
    $('job-message').textContent = `この画面の版を新しい見積「${estimate.name || '（名称なし）'}」として保存しました。`;
  } catch (error) {
    $('gone-message').textContent = `新しい見積として保存できません：${error.message}`;
  } finally {
    $('gone-keep').disabled = false;
  }
}

// The open estimate as stored now, when this page may have fallen behind a save made elsewhere:
// shown in place of this page's, unless that would drop a change not yet saved (or a roof being
// edited in the form), which the conflict's notice then asks about. The slow poll asks only for a
// page that holds no such change: its own next save finds out soon enough. The user coming back
// while a look is on its way is looked at again once it has been answered: that answer may have
// left the server before what the user came back to.
async function lookAgain(polled) {
  if (looking) {
    lookAfter ||= !polled;
    return;
  }
  looking = true;
  try {
    await lookOnce(polled);
  } finally {
    looking = false;
  }
  if (lookAfter) {
    lookAfter = false;
    await lookAgain(false);
  }
}

async function lookOnce(polled) {
  if (!open.stored || open.gone || (polled && (open.editing >= 0 || open.unsaved()))) return;
  const asked = open.revision, id = open.id;
  let stored;
  try {
    stored = await fetchEstimate(id);
  } catch (error) {
    if (error.code === 'no_estimate' && open.id === id && !open.gone) showGone();
    return;  // a server that did not answer is asked again at the next look
  }
  if (saver.compare(stored, asked, open.editing >= 0) !== 'newer') return;
  showEstimate(stored);
  list.saved(stored);
  $('job-message').textContent = 'ほかの人が保存した新しい版を表示しました。';
}

function stopEditing() {
  open.editing = -1;
  $('add').textContent = '見積に追加';
  $('cancel-edit').hidden = true;
}

function edit(index) {
  const row = open.edited.rows[index];
  open.editing = index;
  form.showSettings(row.takeoff);
  chooseShape(shapes.get(row.shape), row.values);
  $('add').textContent = `${index + 1} 番を変更`;
  $('cancel-edit').hidden = false;
  form.focusFirst();
}

// The bar that offers to put a deleted line back hidden, the line's deletion kept as it is (saved
// by the caller, or dropped with the estimate).
function dropUndo() {
  clearTimeout(undoTimer);
  open.deleted = null;
  $('undo-bar').hidden = true;
}

// The deleted line's deletion saved now, when one is waiting.
function saveDeletion() {
  if (open.deleted) changed();
}

// A line deleted on the screen: saved once the time to put it back has passed, or with the next
// edit; until then 元に戻す puts it back where it was, and nothing is sent.
function removeLine(index) {
  saveDeletion();
  const line = open.edited.rows[index];
  view.remove(index);
  if (open.editing === index) stopEditing();
  if (open.editing > index) setEditing(open.editing - 1);
  open.deleted = {line, index};
  $('undo-text').textContent = `${index + 1} 番を削除しました`;
  $('undo-bar').hidden = false;
  undoTimer = setTimeout(saveDeletion, undoTime);
  // A field refused before stays marked on the lines built anew, and still says why.
  const {why} = view.fields();
  if (why) saver.invalid(why);
  else if (open.saveState === 'saved') showSaveState('waiting');
  $('job-message').textContent = '';
}

function undoDeletion() {
  if (!open.deleted) return;
  const {line, index} = open.deleted;
  dropUndo();
  if (open.saveState === 'saved') showSaveState('saved');
  view.insert(index, line);
  if (open.editing >= index) setEditing(open.editing + 1);
  const {why} = view.fields();
  if (why) saver.invalid(why);
  $('job-message').textContent = `${index + 1} 番を元に戻しました。`;
  view.reveal(index);
}

function moveLine(index, by) {
  if (index + by < 0 || index + by >= open.edited.rows.length) return;
  view.move(index, by);
  if (open.editing === index) setEditing(index + by);
  else if (open.editing === index + by) setEditing(index);
  changed();
}

// The roof that the form edits is now the line `index`.
function setEditing(index) {
  open.editing = index;
  $('add').textContent = `${index + 1} 番を変更`;
}

// A line added at the end: in sight, with its price focused, and saved.
function addLine(line) {
  view.add(line);
  changed();
  view.reveal(open.edited.rows.length - 1);
}

// A new roof of `shape` at the last price of the shape that the office used: the open estimate's
// lines first, then the office's last saved (none when the server cannot say).
async function pricedRoof(shape, values, takeoff) {
  const prices = await officePrices().catch(() => []);
  return {...newRow(shape, values, takeoff), ...lastPrice(shape.name, open.edited.rows, prices)};
}

$('inputs').addEventListener('submit', async (event) => {
  event.preventDefault();
  await form.settle();
  if (!form.computed()) {
    $('job-message').textContent = '計算できない値があるため、見積に追加できません。';
    return;
  }
  // The roof's own takeoff settings, as typed in the form, go with it.
  const settings = form.takeoffSettings();
  if (!settings.readable) {
    $('job-message').textContent = '拾いの設定に直す値があるため、見積に追加できません。';
    return;
  }
  const shape = form.shape(), values = form.values();
  if (!open.stored && !(await newEstimate({}))) return;
  if (open.editing >= 0) {
    view.replace(open.editing, shape.name, values, settings.asked);
    $('job-message').textContent = `${open.editing + 1} 番を変更しました。`;
    stopEditing();
  } else {
    addLine(await pricedRoof(shape, values, settings.asked));
    $('job-message').textContent = `${open.edited.rows.length} 番として追加しました。`;
    return;
  }
  changed();
});

for (const [id, line] of [['add-item', newItem], ['add-heading', newHeading]]) {
  $(id).addEventListener('click', () => {
    if (!open.edited || open.gone) return;
    addLine(line());
    $('job-message').textContent = `${open.edited.rows.length} 番として追加しました。`;
  });
}

$('undo').addEventListener('click', undoDeletion);

$('cancel-edit').addEventListener('click', stopEditing);

$('new-estimate').addEventListener('click', async () => {
  if (await newEstimate({})) {
    $('estimate-name').focus();
    $('estimate-name').select();
  }
});

$('conflict-take').addEventListener('click', () => {
  showEstimate(open.theirs);
  $('job-message').textContent = 'ほかの人が保存した版を開きました。';
});

$('gone-keep').addEventListener('click', keepAsNew);

$('gone-close').addEventListener('click', () => {
  closeEstimate();
  $('list-message').textContent = 'ほかの画面で削除された見積を閉じました。';
});

$('conflict-overwrite').addEventListener('click', () => {
  const seen = open.theirs;
  $('conflict').hidden = true;
  // Seen before this page's changes were sent (or while they could not be): they are sent now.
  if (!saver.overwrite(seen)) changed();
});

$('clear-job').addEventListener('click', () => {
  if (!open.edited?.rows.length || !confirm('この見積の明細をすべて削除しますか？')) return;
  view.clearRows();
  stopEditing();
  changed();
});

$('download').addEventListener('click', async () => {
  try {
    download(await jobCsv(open.edited?.rows ?? [], shapeList), 'roofs.csv', 'text/csv');
  } catch (error) {
    $('job-message').textContent = `CSV を作れません: ${error.message}`;
  }
});

// An export is of the estimate as saved: what is still being saved is saved first, and an estimate
// deleted elsewhere has none.
for (const id of ['export-xlsx', 'export-csv']) {
  $(id).addEventListener('click', async (event) => {
    saveDeletion();
    if (!saver.pending() && !open.gone) return;
    event.preventDefault();
    const link = event.currentTarget;
    if ((await saver.settled()) === 'saved') link.click();
  });
}

$('load').addEventListener('change', async (event) => {
  const [file] = event.target.files;
  if (!file) return;
  const shape = form.shape();
  try {
    const {roofs, refused} = await roofsOfFile(await file.text(), shape);
    if (open.stored || (await newEstimate({}))) {
      for (const roof of roofs) view.add(roof);
      changed();
      $('job-message').textContent =
          [`${file.name}: ${shapeTitle(shape)}を ${roofs.length} 件追加しました。`, ...refused].join('\n');
    }
  } catch (error) {
    $('job-message').textContent = `${file.name} を読み込めません: ${error.message}`;
  }
  event.target.value = '';
});

// The quote prints the server's figures: the estimate is saved before it is printed. True once
// the printed pages are those of the estimate as saved.
async function readyToPrint() {
  saveDeletion();
  if ((await saver.settled()) !== 'saved') {
    $('job-message').textContent = '保存できていない変更があるため、印刷できません。';
    return false;
  }
  await printed;
  return true;
}

// What the print holds: the quote, the quote and the office's sheets, or the sheets alone.
$('print-content').addEventListener('change', (event) => {
  $('print-pages').dataset.content = event.target.value;
});

$('print').addEventListener('click', async () => {
  if (await readyToPrint()) window.print();
});

// The browser names a PDF saved from its print by the document's title: the quote alone, as
// 見積書_2027-0001_山田工務店.pdf; the title and the choice of contents are put back afterwards.
$('save-pdf').addEventListener('click', async () => {
  if (!(await readyToPrint())) return;
  const {title} = document, {content} = $('print-pages').dataset;
  document.title = pdfTitle(open.stored);
  $('print-pages').dataset.content = 'quote';
  try {
    window.print();
  } finally {
    document.title = title;
    $('print-pages').dataset.content = content;
  }
});

window.addEventListener('hashchange', () => {
  const id = linkedId();
  if (id && id !== open.id) openById(id);
});

window.addEventListener('beforeunload', (event) => {
  if (saver.pending() || open.gone || open.deleted) event.preventDefault();
});

// The job that the page once kept in this browser, offered once as a new estimate.
function offerKeptJob() {
  const roofs = jobToOffer(shapes);
  if (!roofs.length) return;
  $('takeover-text').textContent =
      `以前のページで作ったジョブ（屋根 ${roofs.length} 件）がこのブラウザに残っています。新しい見積としてサーバーに保存しますか？`;
  $('takeover').hidden = false;
  $('takeover-accept').addEventListener('click', async () => {
    const estimate = await newEstimate({name: 'ブラウザに残っていたジョブ', rows: roofs});
    if (!estimate) return;
    jobOffered();
    $('takeover').hidden = true;
    $('list-message').textContent = `ジョブを見積「${estimate.name}」として保存しました。`;
  });
  $('takeover-decline').addEventListener('click', () => {
    jobOffered();
    $('takeover').hidden = true;
  });
}

buildShapePicker();
chooseShape(shapeList[0]);
await list.refresh();
if (linkedId()) await openById(linkedId());
offerKeptJob();
watchStored(lookAgain);
