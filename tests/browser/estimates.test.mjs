// The saved estimates through ROOFWEB's page in Debian's chromium: made, found, duplicated and
// deleted from the list; the saved state as it is edited; two pages editing one estimate; an
// estimate deleted by one page while another has it open; the job that the page once kept in the
// browser, offered as an estimate.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {computationFaults, shapes as shapeCases} from './cases.mjs';
import {amountOf, api, attend, listButton, openId, retype, roofcalc, shotDir, shownTotals, startBrowser, startServer, takeAttention,
        totalsOf, totalsText, whenSaved, yen} from './harness.mjs';

let server, browser, catalogue;
const dialogs = [];  // the confirmations that the pages asked, as [message, answer]
let answerDialog = true;
let front = null;  // the page that the user has in front, as the pages were told

// The page in front is left: it is told `leaving` ('blur' and 'hidden': another tab came in front).
async function leaveFront(leaving = ['blur', 'hidden']) {
  if (front && !front.isClosed()) await attend(front, ...leaving);
  front = null;
}

// The user comes back to `p`, which the browser brings to front (a page behind draws no frames),
// and which is told `back` in that order, unless it is in front already; the page in front until
// then is left first.
async function toFront(p, back = ['visible', 'focus']) {
  await p.bringToFront();
  if (front === p) return;
  await leaveFront();
  await attend(p, ...back);
  front = p;
}

// A page opened in front, which the page in front until then leaves as `leaving` tells. Its focus
// and visibility are what the test tells it, never what the browser fires (takeAttention).
// quickPoll: the page's slow poll comes every 0.2 s in place of every 30 s; noObserver: the
// browser has no IntersectionObserver, so that the page's buttons alone show more of the list.
async function openPage(address = '', context = browser.browser, {quickPoll = false, leaving, noObserver = false} = {}) {
  await leaveFront(leaving);
  const p = await context.newPage();
  front = p;
  await takeAttention(p);
  if (noObserver) await p.evaluateOnNewDocument(() => { delete window.IntersectionObserver; });
  // The page's requests for the list: their search texts and cursors, as they are sent.
  p.listings = [];
  p.on('request', (r) => {
    const url = new URL(r.url());
    if (url.pathname === '/api/estimates' && r.method() === 'GET') {
      p.listings.push({q: url.searchParams.get('q'), after: url.searchParams.get('after')});
    }
  });
  await p.setViewport({width: 1280, height: 900});
  if (quickPoll) {
    await p.evaluateOnNewDocument(() => {
      const every = window.setInterval;
      window.setInterval = (f, ms, ...rest) => every(f, ms >= 30000 ? 200 : ms, ...rest);
    });
  }
  p.on('dialog', async (dialog) => {
    dialogs.push([dialog.message(), answerDialog]);
    await (answerDialog ? dialog.accept() : dialog.dismiss());
  });
  await p.evaluateOnNewDocument(() => {
    window.refusedByPolicy = [];
    document.addEventListener('securitypolicyviolation', (e) => window.refusedByPolicy.push(e.violatedDirective));
  });
  // A page that polls this often is never idle.
  await p.goto(new URL(address, server.url).href, {waitUntil: quickPoll ? 'load' : 'networkidle0'});
  await p.waitForSelector('#fields input');
  return p;
}

// Types `text` into the field of a page behind another, in place of what it held: such a page
// draws no frames, so it is not clicked.
async function typeBehind(p, selector, text) {
  await p.$eval(selector, (field) => {
    field.focus();
    field.select();
  });
  await p.keyboard.press('Backspace');
  await p.keyboard.type(text);
}

// An estimate of the worked cone stored through the API: its id.
const cone = {shape: 'CONEFULL', values: ['3000', '1200', '90'], label: '北棟', count: 2, unit_price: 3500};
async function stored(fields) {
  const [status, estimate] = await api(server, 'POST', 'api/estimates', fields);
  assert.equal(status, 201, JSON.stringify(estimate));
  return estimate;
}
const fetched = async (id) => api(server, 'GET', `api/estimates/${id}`);

// Every estimate that the server lists for the search `q`, page after page: their summaries.
async function everyListed(q = '') {
  const listed = [];
  let after = null;
  do {
    const query = [q && `q=${encodeURIComponent(q)}`, after && `after=${after}`].filter(Boolean).join('&');
    const [status, page] = await api(server, 'GET', `api/estimates${query && '?'}${query}`);
    assert.equal(status, 200, JSON.stringify(page));
    listed.push(...page.estimates);
    after = page.next;
  } while (after !== null);
  return listed;
}
const estimateCount = async () => (await everyListed()).length;

const listed = (p) => p.$$eval('#estimate-list tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));
// Waits for the list to show the estimates named `names`, in order, and under it `empty`.
const listedNow = (p, names, empty = '') => p.waitForFunction(
    (n, e) => JSON.stringify([...document.querySelectorAll('#estimate-list tbody tr')].map((r) => r.cells[0].textContent)) === n &&
        document.querySelector('#list-empty').textContent === e,
    {polling: 100}, JSON.stringify(names), empty);

before(async () => {
  server = await startServer();
  browser = await startBrowser();
  const shapesAnswer = await (await fetch(`${server.url}api/shapes`)).json();
  catalogue = new Map(shapesAnswer.shapes.map((s) => [s.name, s]));
});

// A row's area as ROOFCALC prints it: its shape's last area column.
const areaOf = (shape, values) => JSON.parse(roofcalc(shape, 'json', [values]))[
  catalogue.get(shape).columns.filter((c) => c.unit === 'm2').at(-1).symbol];

// The newest estimate is the one saved last, to the second.
const aSecond = () => new Promise((r) => setTimeout(r, 1100));

// The confirmation asked once the page has asked it.
async function confirmation(count) {
  for (let i = 0; i < 50 && dialogs.length === count; i++) await new Promise((r) => setTimeout(r, 50));
  return dialogs.at(-1);
}

after(async () => {
  await browser?.close();
  server?.stop();
});

describe('the list of estimates', () => {
  test('a new estimate is made, named, listed first and reopened from the list', async () => {
    await stored({name: '古い見積'});
    await aSecond();
    const p = await openPage();
    await p.click('#new-estimate');
    await p.waitForFunction(() => document.activeElement?.id === 'estimate-name');
    await p.keyboard.type('鈴木邸');
    await retype(p, '#estimate-client', '鈴木建設');
    await retype(p, '#estimate-site', '川崎市中原区');
    await whenSaved(p);
    await listedNow(p, ['鈴木邸', '古い見積']);
    assert.equal(await p.$eval('#estimate-list tr[aria-current="true"]', (r) => r.cells[0].textContent), '鈴木邸');
    const id = await openId(p);
    const [, estimate] = await fetched(id);
    assert.deepEqual([estimate.name, estimate.client, estimate.site, estimate.tax_rate, estimate.rows],
                     ['鈴木邸', '鈴木建設', '川崎市中原区', 10, []]);
    assert.match(estimate.date, /^\d{4}-\d{2}-\d{2}$/);
    // Another estimate opened, then this one again from the list.
    await listButton(p, '開く', '古い見積');
    await p.waitForFunction(() => document.querySelector('#estimate-name').value === '古い見積');
    await listButton(p, '開く', '鈴木邸');
    await p.waitForFunction(() => document.querySelector('#estimate-site').value === '川崎市中原区');
    assert.equal(await openId(p), id);
    assert.deepEqual(await p.evaluate(() => window.refusedByPolicy), []);
    await p.close();
  });

  test('finds an estimate by its name, client or site', async () => {
    await stored({name: '佐藤邸 改修', client: '佐藤工務店', site: '横浜市青葉区'});
    await aSecond();
    await stored({name: 'ABC ビル', client: '東都建設', site: '東京都港区'});
    const p = await openPage();
    for (const [query, names, message] of [
      ['佐藤', ['佐藤邸 改修'], ''],
      ['東都', ['ABC ビル'], ''],
      ['港区', ['ABC ビル'], ''],
      ['abc', ['ABC ビル'], ''],
      ['区', ['ABC ビル', '佐藤邸 改修', '鈴木邸'], ''],
      ['%', [], '「%」を名称・客先・現場・見積番号に含む見積はありません。'],
      ['大阪', [], '「大阪」を名称・客先・現場・見積番号に含む見積はありません。'],
    ]) {
      await retype(p, '#search', query);
      await listedNow(p, names, message);
    }
    await p.screenshot({path: join(shotDir, 'estimates-search.png'), fullPage: true});
    await retype(p, '#search', '');
    await p.waitForFunction(() => document.querySelectorAll('#estimate-list tbody tr').length === 4);
    await p.close();
  });

  test('a duplicate has the rows and figures of its original, and is an estimate of its own', async () => {
    const original = await stored({name: '田中邸', client: '田中商店', tax_rate: 8, rows: [cone]});
    const p = await openPage();
    await listButton(p, '複製', '田中邸');
    await p.waitForFunction(() => document.querySelector('#estimate-name').value === '田中邸 のコピー');
    const id = await openId(p);
    assert.notEqual(id, original.id);
    const [, copy] = await fetched(id);
    // A copy is a new quote: a number of its own.
    const contents = ({id, revision, updated, name, quote_number, ...rest}) => rest;
    assert.equal(copy.name, '田中邸 のコピー');
    assert.notEqual(copy.quote_number, original.quote_number);
    assert.deepEqual(contents(copy), contents(original));
    assert.deepEqual(await shownTotals(p), totalsText(original, 8));
    // Edited, the copy alone changes.
    await retype(p, '#job-table tbody tr:first-child .count', '3');
    await whenSaved(p);
    assert.equal((await fetched(original.id))[1].rows[0].count, 2);
    assert.equal((await fetched(id))[1].rows[0].count, 3);
    await p.close();
  });

  test('is deleted once the user confirms the confirmation that names it', async () => {
    const doomed = await stored({name: '削除する見積', rows: [cone]});
    const p = await openPage(`#estimate-${doomed.id}`);
    await p.waitForFunction(() => document.querySelector('#estimate-name').value === '削除する見積');
    answerDialog = false;
    const asked = dialogs.length;
    await listButton(p, '削除', '削除する見積');
    assert.deepEqual(await confirmation(asked),
                     ['見積「削除する見積」を削除しますか？削除すると元に戻せません。', false]);
    assert.equal((await fetched(doomed.id))[0], 200);
    answerDialog = true;
    await listButton(p, '削除', '削除する見積');
    await p.waitForFunction(() => !document.querySelector('#estimate-list button[aria-label="「削除する見積」を削除"]'));
    assert.equal((await fetched(doomed.id))[0], 404);
    // The estimate open was the one deleted: none is open now.
    assert.equal(await p.$eval('#estimate-body', (b) => b.hidden), true);
    assert.equal(await p.evaluate(() => location.hash), '');
    assert.equal(await p.$eval('#list-message', (m) => m.textContent), '見積「削除する見積」を削除しました。');
    await p.close();
  });
});

describe('the saved state', () => {
  // An edit of the worked cone's estimate, what the page says of it, and what the server keeps.
  const edits = [
    {name: 'a count', field: '.count', typed: '4', state: '保存済み', count: 4},
    {name: 'a price with a thousands comma, in full-width digits', field: '.unit-price', typed: '１２,５００',
     state: '保存済み', unit_price: 12500},
    {name: 'a count of 0', field: '.count', typed: '0', invalid: true,
     state: '保存できません：1 番：数量は 1 から 1,000,000 までの整数で入力してください。'},
    {name: 'a price that is no whole number', field: '.unit-price', typed: '3500.5', invalid: true,
     state: '保存できません：1 番：単価は 0 から 100,000,000 までの整数（円）で入力してください。'},
    {name: 'a tax rate over 100', field: '#estimate-tax-rate', typed: '101', invalid: true,
     state: '保存できません：消費税率は 0 から 100 までの整数 (%) で入力してください。'},
  ];
  for (const edit of edits) {
    test(`${edit.name}: ${edit.state}`, async () => {
      const estimate = await stored({name: `保存の確認 ${edit.name}`, rows: [cone]});
      const p = await openPage(`#estimate-${estimate.id}`);
      await p.waitForSelector('#job-table tbody tr');
      const field = edit.field.startsWith('#') ? edit.field : `#job-table tbody tr:first-child ${edit.field}`;
      await retype(p, field, edit.typed);
      assert.equal(await p.$eval('#save-state', (s) => s.textContent), edit.invalid ? edit.state : '保存中…');
      if (!edit.invalid) await whenSaved(p);
      await new Promise((r) => setTimeout(r, 600));
      assert.equal(await p.$eval('#save-state', (s) => s.textContent), edit.state);
      assert.equal(await p.$eval(field, (i) => i.getAttribute('aria-invalid')), edit.invalid ? 'true' : null);
      const [, kept] = await fetched(estimate.id);
      assert.equal(kept.revision, edit.invalid ? 1 : 2);
      const count = edit.count ?? cone.count, price = edit.unit_price ?? cone.unit_price;
      assert.deepEqual([kept.rows[0].count, kept.rows[0].unit_price], [count, price]);
      if (!edit.invalid) {
        assert.equal(await p.$eval('#job-table tbody tr:first-child .amount', (c) => c.textContent),
                     yen(amountOf(kept.rows[0].area, count, price)));
      }
      if (edit.invalid) await p.screenshot({path: join(shotDir, 'saved-state-refused.png'), fullPage: true});
      await p.close();
    });
  }

  // What is typed into a roof's fields stays as it was typed while the table is built anew around
  // it: a roof above it removed, another changed in the form.
  test('a roof\'s label and count stay as typed when another roof is removed', async () => {
    const estimate = await stored({name: '打ちかけの数量', rows: [cone, {...cone, label: '南棟'}, cone]});
    const p = await openPage(`#estimate-${estimate.id}`);
    await p.waitForSelector('#job-table tbody tr:nth-child(3)');
    await retype(p, '#job-table tbody tr:nth-child(2) .label', '東棟');
    await retype(p, '#job-table tbody tr:nth-child(2) .count', '０');
    await p.click('#job-table tbody tr:nth-child(1) button[aria-label="1 番を削除"]');
    await p.waitForFunction(() => document.querySelectorAll('#job-table tbody tr').length === 2);
    const shown = await p.$$eval('#job-table tbody tr', (rows) => rows.map((tr) => [
      tr.querySelector('.label').value, tr.querySelector('.count').value, tr.querySelector('.count').getAttribute('aria-invalid')]));
    assert.deepEqual(shown, [['東棟', '０', 'true'], ['北棟', '2', null]]);
    assert.equal(await p.$eval('#save-state', (s) => s.textContent),
                 '保存できません：1 番：数量は 1 から 1,000,000 までの整数で入力してください。');
    await retype(p, '#job-table tbody tr:nth-child(1) .count', '３');
    await whenSaved(p);
    const [, kept] = await fetched(estimate.id);
    assert.deepEqual(kept.rows.map((r) => [r.label, r.count]), [['東棟', 3], ['北棟', 2]]);
    await p.close();
  });

  test('an estimate deleted elsewhere cannot be saved, and the page says so', async () => {
    const estimate = await stored({name: 'ほかで削除', rows: [cone]});
    const p = await openPage(`#estimate-${estimate.id}`);
    await p.waitForSelector('#job-table tbody tr');
    assert.equal((await api(server, 'DELETE', `api/estimates/${estimate.id}`))[0], 200);
    await retype(p, '#estimate-notes', '追記');
    await p.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed');
    assert.match(await p.$eval('#save-state', (s) => s.textContent), /^保存できません：/);
    await p.close();
  });

  // The server's own 507 is the whole-program tests' (a full tmpfs): here the page's side of it.
  // Bounds that only the server holds: its refusal's code and bound, said in Japanese, and nothing
  // saved.
  for (const {field, text, state} of [
    {field: '#estimate-name', text: '名'.repeat(201), state: '保存できません：名称は 200 文字以内で入力してください。'},
    {field: '#job-table tbody tr:first-child .label', text: 'l'.repeat(101),
     state: '保存できません：1 番の名称は 100 文字以内で入力してください。'},
  ]) {
    test(`a text beyond the server's bound: ${state}`, async () => {
      const estimate = await stored({name: '長すぎる名前', rows: [cone]});
      const p = await openPage(`#estimate-${estimate.id}`);
      await p.waitForSelector('#job-table tbody tr');
      await p.$eval(field, (input, typed) => {
        input.value = typed;
        input.dispatchEvent(new Event('input', {bubbles: true}));
      }, text);
      await p.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed', {polling: 100});
      assert.equal(await p.$eval('#save-state', (s) => s.textContent), state);
      assert.equal((await fetched(estimate.id))[1].revision, 1);
      await p.close();
    });
  }

  test('a full disk on the server is told in Japanese, and the change is saved once there is room', async () => {
    const estimate = await stored({name: 'ディスクがいっぱい', rows: [cone]});
    const p = await openPage(`#estimate-${estimate.id}`);
    await p.waitForSelector('#job-table tbody tr');
    let full = true;
    await p.setRequestInterception(true);
    p.on('request', (request) => {
      if (full && request.method() === 'PUT') {
        full = false;
        request.respond({status: 507, contentType: 'application/json',
                         body: JSON.stringify({error: 'the disk of the estimates is full', code: 'disk_full'})});
      } else {
        request.continue();
      }
    });
    await retype(p, '#estimate-notes', '空きを待つ追記');
    await p.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed', {polling: 100});
    assert.equal(await p.$eval('#save-state', (s) => s.textContent),
                 '保存できません：サーバーのディスクがいっぱいです。空きができしだい保存します（保存済みの内容は残っています）。');
    await whenSaved(p);
    assert.equal((await fetched(estimate.id))[1].notes, '空きを待つ追記');
    await p.close();
  });
});

describe('a roof that cannot be computed', () => {
  test('says why under 計算できません, as the form says it, and counts nothing', async () => {
    const inputs = (shape) => catalogue.get(shape).columns.filter((c) => c.kind === 'input');
    const huge = ['1E6', '1E6', '360'];  // computes, but its area overflows the report's field
    const failing = [
      ...shapeCases.map(({name, typed, refused: [index, value, message]}) => ({
        shape: name, values: typed.map((v, i) => (i === index ? value : v)),
        shown: `${inputs(name)[index].symbol}：${message}`})),
      ...computationFaults.map(({shape, typed, message}) => ({shape, values: typed, shown: message})),
      {shape: 'CONEFULL', values: huge,
       shown: `面積が印字の桁に収まらないため（${areaOf('CONEFULL', huge)}）、金額を計算できません。値を見直してください。`},
      // A vault all crown strip has no panels to price, by the panel or by their metres.
      ...['panel', 'metre'].map((pricing) => ({
        shape: 'VLTFULL', values: ['5000', '1000', '10000', '3000', '1.0'], pricing,
        shown: 'この屋根には拾うパネルがありません（円/枚・円/m では計算できません）。単価の単位を 円/m² にしてください。'})),
    ];
    const rows = [cone, ...failing.map(({shape, values, pricing}) => ({shape, values, label: '', count: 1, unit_price: 1000,
                                                                      pricing}))];
    const estimate = await stored({name: '計算できない屋根', rows});
    const p = await openPage(`#estimate-${estimate.id}`);
    await p.waitForFunction((n) => document.querySelectorAll('#job-table tbody .quantity .row-error').length === n,
                            {polling: 100}, failing.length);
    const shownRows = () => p.$$eval('#job-table tbody tr', (trs) => trs.map((tr) => ({
      area: tr.querySelector('.quantity').firstChild.textContent, why: tr.querySelector('.row-error')?.textContent ?? null,
      amount: tr.querySelector('.amount').textContent})));
    const expected = [{area: `${estimate.rows[0].area} m²`, why: null, amount: yen(estimate.rows[0].amount)},
                      ...failing.map(({shown}) => ({area: '計算できません', why: shown, amount: '0'}))];
    assert.deepEqual(await shownRows(), expected);
    assert.deepEqual(await shownTotals(p), totalsText(totalsOf(estimate.rows[0].amount, 10)));
    await p.screenshot({path: join(shotDir, 'estimate-row-errors.png'), fullPage: true});
    // The reasons stay with the figures that the server answers for the next save.
    await retype(p, '#job-table tbody tr:nth-child(2) .count', '3');
    await whenSaved(p);
    assert.deepEqual(await shownRows(), expected);
    await p.close();
  });
});

describe('two pages editing one estimate', () => {
  // The choice of the page whose save came second, and the estimate that the server keeps then.
  for (const choice of ['take', 'overwrite']) {
    test(`the second page is told, shown the other version, and chooses to ${choice} it`, async () => {
      const estimate = await stored({name: `二つの画面 ${choice}`, client: '元の客先', rows: [cone]});
      const first = await openPage(`#estimate-${estimate.id}`);
      const second = await openPage(`#estimate-${estimate.id}`);
      // The first page saves from behind the second, which stays in front and so does not look again.
      await typeBehind(first, '#estimate-client', '最初の画面の客先');
      await typeBehind(first, '#job-table tbody tr:first-child .count', '5');
      await whenSaved(first);
      await retype(second, '#estimate-site', '二番目の画面の現場');
      await second.waitForSelector('#conflict:not([hidden])');
      assert.equal(await second.$eval('#save-state', (s) => s.textContent), '保存できません（ほかの人が変更しました）');
      // Nothing of the second page is stored unseen; the first page's version is shown to it.
      const [, kept] = await fetched(estimate.id);
      assert.deepEqual([kept.client, kept.site, kept.rows[0].count], ['最初の画面の客先', '', 5]);
      const theirs = await second.$eval('#conflict-theirs', (t) => t.textContent);
      assert.ok(theirs.includes('最初の画面の客先'), theirs);
      assert.ok(theirs.includes(yen(amountOf(kept.rows[0].area, 5, cone.unit_price))), theirs);
      assert.equal(await second.$eval('#estimate-site', (i) => i.value), '二番目の画面の現場');
      await second.screenshot({path: join(shotDir, 'conflict.png'), fullPage: true});

      await second.click(choice === 'take' ? '#conflict-take' : '#conflict-overwrite');
      await whenSaved(second);
      assert.equal(await second.$eval('#conflict', (c) => c.hidden), true);
      const [, now] = await fetched(estimate.id);
      const expected = choice === 'take' ? {revision: kept.revision, client: '最初の画面の客先', site: '', count: 5}
          : {revision: kept.revision + 1, client: '元の客先', site: '二番目の画面の現場', count: 2};
      assert.deepEqual({revision: now.revision, client: now.client, site: now.site, count: now.rows[0].count}, expected);
      assert.deepEqual(await second.$eval('#estimate-client', (i) => i.value), expected.client);
      assert.deepEqual(await shownTotals(second), totalsText(now));
      await first.close();
      await second.close();
    });
  }
});

describe('a page that has fallen behind a save made elsewhere', () => {
  const notice = 'ほかの人が保存した新しい版を表示しました。';
  const shown = (p, selector) => p.$eval(selector, (i) => i.value);
  // What the server keeps of the estimate: its revision, client, site and first roof's count.
  const keptNow = async (id) => {
    const [, kept] = await fetched(id);
    return [kept.revision, kept.client, kept.site, kept.rows[0].count];
  };
  // The estimate saved by another client, as a script would: the whole of it, `changes` changed.
  async function savedElsewhere(id, changes) {
    const [, now] = await fetched(id);
    const [status, saved] = await api(server, 'PUT', `api/estimates/${id}`, {...now, ...changes});
    assert.equal(status, 200, JSON.stringify(saved));
    return saved;
  }

  test('shows the stored version when it comes back, and saves over that one', async () => {
    const estimate = await stored({name: '戻ってきた画面', client: '元の客先', rows: [cone]});
    const first = await openPage(`#estimate-${estimate.id}`);
    const second = await openPage(`#estimate-${estimate.id}`);
    await toFront(first);
    await retype(first, '#estimate-client', '最初の画面の客先');
    await retype(first, '#job-table tbody tr:first-child .count', '5');
    await whenSaved(first);
    assert.equal(await shown(second, '#estimate-client'), '元の客先');
    await toFront(second);
    await second.waitForFunction(() => document.querySelector('#estimate-client').value === '最初の画面の客先',
                                 {polling: 100});
    assert.equal(await second.$eval('#job-message', (m) => m.textContent), notice);
    assert.equal(await second.$eval('#conflict', (c) => c.hidden), true);
    assert.equal(await second.$eval('#save-state', (s) => s.textContent), '保存済み');
    const [, kept] = await fetched(estimate.id);
    assert.equal(kept.revision, 2);  // shown, not saved again
    assert.equal(await shown(second, '#job-table tbody tr:first-child .count'), '5');
    assert.deepEqual(await shownTotals(second), totalsText(kept));
    // The next change is saved over the version shown, without a conflict.
    await retype(second, '#estimate-site', '二番目の画面の現場');
    await whenSaved(second);
    assert.deepEqual(await keptNow(estimate.id), [3, '最初の画面の客先', '二番目の画面の現場', 5]);
    await first.close();
    await second.close();
  });

  test('left open and unchanged, shows a save made elsewhere within the slow poll', async () => {
    const estimate = await stored({name: '開いたままの画面', rows: [cone]});
    const p = await openPage(`#estimate-${estimate.id}`, browser.browser, {quickPoll: true});
    await p.waitForSelector('#job-table tbody tr');
    const saved = await savedElsewhere(estimate.id, {client: 'ほかの端末の客先', rows: [{...cone, count: 7}]});
    await p.waitForFunction(() => document.querySelector('#estimate-client').value === 'ほかの端末の客先', {polling: 100});
    assert.equal(await p.$eval('#job-message', (m) => m.textContent), notice);
    assert.equal(await shown(p, '#job-table tbody tr:first-child .count'), '7');
    assert.deepEqual(await shownTotals(p), totalsText(saved));
    assert.equal((await fetched(estimate.id))[1].revision, 2);
    await p.close();
  });

  test('with a change not saved, is never shown it unseen: the conflict asks first', async () => {
    const estimate = await stored({name: '保存していない変更', client: '元の客先', rows: [cone]});
    const first = await openPage(`#estimate-${estimate.id}`);
    const second = await openPage(`#estimate-${estimate.id}`, browser.browser, {quickPoll: true});
    await second.waitForSelector('#job-table tbody tr');
    const refused = '保存できません：1 番：数量は 1 から 1,000,000 までの整数で入力してください。';
    // A count that cannot be saved: the page holds a change that it sends to nobody.
    await retype(second, '#job-table tbody tr:first-child .count', '0');
    await savedElsewhere(estimate.id, {client: 'ほかの端末の客先'});
    // The slow poll leaves such a page alone.
    await new Promise((r) => setTimeout(r, 1500));
    assert.deepEqual([await shown(second, '#estimate-client'), await shown(second, '#job-table tbody tr:first-child .count')],
                     ['元の客先', '0']);
    assert.equal(await second.$eval('#conflict', (c) => c.hidden), true);
    assert.equal(await second.$eval('#save-state', (s) => s.textContent), refused);
    // Come back to, it shows the other version beside its own and asks which to keep.
    await toFront(first);
    await toFront(second);
    await second.waitForSelector('#conflict:not([hidden])');
    assert.equal(await second.$eval('#save-state', (s) => s.textContent), '保存できません（ほかの人が変更しました）');
    assert.ok((await second.$eval('#conflict-theirs', (t) => t.textContent)).includes('ほかの端末の客先'));
    assert.deepEqual([await shown(second, '#estimate-client'), await shown(second, '#job-table tbody tr:first-child .count')],
                     ['元の客先', '0']);
    // The first page, come back to with nothing unsaved, shows that version and saves over it; the
    // second, come back to again, shows the first's version in place of the one it showed.
    await toFront(first);
    await first.waitForFunction(() => document.querySelector('#estimate-client').value === 'ほかの端末の客先', {polling: 100});
    await retype(first, '#estimate-site', '最初の画面の現場');
    await whenSaved(first);
    await toFront(second);
    await second.waitForFunction(() => document.querySelector('#conflict-theirs').textContent.includes('最初の画面の現場'),
                                 {polling: 100});
    // Its own version kept, with the count still refused: nothing is sent until it is typed right.
    await second.click('#conflict-overwrite');
    await second.waitForFunction((r) => document.querySelector('#save-state').textContent === r, {polling: 100}, refused);
    assert.equal((await fetched(estimate.id))[1].revision, 3);
    await retype(second, '#job-table tbody tr:first-child .count', '4');
    await whenSaved(second);
    assert.deepEqual(await keptNow(estimate.id), [4, '元の客先', '', 4]);
    await first.close();
    await second.close();
  });
});

describe('an estimate deleted elsewhere while a page has it open', () => {
  const gone = 'この見積はほかの画面で削除されました。';
  const goneState = `保存できません：${gone}`;
  const shown = (p, selector) => p.$eval(selector, (i) => i.value);
  // Polled by time: a page behind another draws no frames.
  const noticeShown = (p) => p.waitForFunction(() => !document.querySelector('#gone').hidden, {polling: 100});
  // Waits for the page's list to leave out the estimate named `name`.
  const unlisted = (p, name) => p.waitForFunction(
      (n) => ![...document.querySelectorAll('#estimate-list tbody tr')].some((r) => r.cells[0].textContent === n),
      {polling: 100}, name);
  // An estimate's stored fields, as the page sends them.
  const fieldsOf = ({name, client, site, date, notes, tax_rate, rows}) => ({
    name, client, site, date, notes, tax_rate,
    rows: rows.map(({shape, values, label, count, unit_price}) => ({shape, values, label, count, unit_price}))});
  const second = {shape: 'CAPZONE', values: ['3000', '1000', '500', '90'], label: '南棟', count: 1, unit_price: 4200};

  // How page A finds out: its edits made before the other page deletes the estimate, and after it.
  const ways = [
    {how: 'its next edit', async after(a) {
      await typeBehind(a, '#estimate-client', 'A の客先');
      await typeBehind(a, '#job-table tbody tr:first-child .count', '5');
    }},
    {how: 'coming back to it', async before(a) {
      // A count that cannot be saved: the client typed with it is held by the page, sent to nobody.
      await typeBehind(a, '#job-table tbody tr:first-child .count', '0');
      await typeBehind(a, '#estimate-client', 'A の客先');
    }, async after(a) {
      await toFront(a);
    }},
  ];
  for (const way of ways) {
    test(`page A is told at ${way.how}, and keeps its version as a new estimate`, async () => {
      const estimate = await stored({name: `削除された見積 ${way.how}`, client: '元の客先', site: '大阪市北区',
                                     date: '2026-11-30', notes: '足場あり', tax_rate: 8, rows: [cone, second]});
      const other = await stored({name: `残る見積 ${way.how}`});
      const a = await openPage(`#estimate-${estimate.id}`);
      await a.waitForSelector('#job-table tbody tr');
      const b = await openPage();
      if (way.before) await way.before(a);
      await listButton(b, '削除', estimate.name);
      await unlisted(b, estimate.name);
      assert.equal((await fetched(estimate.id))[0], 404);
      const count = await estimateCount();
      await way.after(a);
      await noticeShown(a);
      await toFront(a);
      await a.waitForFunction((s) => document.querySelector('#save-state').textContent === s, {polling: 100}, goneState);
      assert.equal(await a.$eval('#gone-title', (t) => t.textContent), gone);
      assert.equal(await a.$eval('#conflict', (c) => c.hidden), true);
      assert.equal(await a.evaluate(() => location.hash), '');
      await unlisted(a, estimate.name);
      // A's version stays, and what is typed now stays with it, sent to nobody.
      await retype(a, '#job-table tbody tr:first-child .count', '5');
      await new Promise((r) => setTimeout(r, 800));
      assert.deepEqual([await shown(a, '#estimate-client'), await shown(a, '#job-table tbody tr:first-child .count')],
                       ['A の客先', '5']);
      assert.equal(await a.$eval('#save-state', (s) => s.textContent), goneState);
      assert.equal(await estimateCount(), count);
      assert.equal((await fetched(estimate.id))[0], 404);
      // Leaving for another estimate asks first; declined, A's version stays.
      answerDialog = false;
      const asked = dialogs.length;
      await listButton(a, '開く', other.name);
      assert.deepEqual(await confirmation(asked), [
        `見積「${estimate.name}」はほかの画面で削除されました。この画面の版を保存せずにほかの見積へ移りますか？`, false]);
      answerDialog = true;
      assert.equal(await shown(a, '#estimate-client'), 'A の客先');

      await a.click('#gone-keep');
      await a.waitForFunction(() => /^#estimate-\d+$/.test(location.hash), {polling: 100});
      await whenSaved(a);
      const id = await openId(a);
      assert.ok(id !== estimate.id && id !== other.id, String(id));
      const [, kept] = await fetched(id);
      const rows = [{...cone, count: 5}, second];
      assert.deepEqual(fieldsOf(kept), fieldsOf({...estimate, client: 'A の客先', rows}));
      assert.equal(await estimateCount(), count + 1);
      assert.equal(await a.$eval('#gone', (g) => g.hidden), true);
      assert.deepEqual(await shownTotals(a), totalsText(kept, 8));
      await a.waitForFunction((n) => document.querySelector('#estimate-list tr[aria-current="true"]')?.cells[0].textContent === n,
                              {polling: 100}, estimate.name);
      // The new estimate is saved as any other.
      await retype(a, '#estimate-site', '堺市');
      await whenSaved(a);
      assert.deepEqual([(await fetched(id))[1].site, (await fetched(id))[1].revision], ['堺市', 2]);
      await a.close();
      await b.close();
    });
  }

  // However the browser says that the user came back, in whatever order, and whatever it said
  // before: early, told before the estimate is deleted; held, the look that it starts answered
  // (with the estimate as it was stored then) only after the user has come back.
  const comings = [
    {how: 'its tab shown, then its window focused', back: ['visible', 'focus']},
    {how: 'its window focused while its tab is hidden, then its tab shown', back: ['focus', 'visible']},
    {how: 'its tab shown alone', back: ['visible']},
    {how: 'its window focused alone, its tab never hidden', leaving: ['blur'], back: ['focus']},
    {how: 'its tab shown, after a focus while hidden before the deletion', early: ['focus'], back: ['visible']},
    {how: 'its tab shown while the look of a focus before the deletion is on its way', early: ['focus'], held: true,
     back: ['visible']},
    {how: 'its window focused while the look of its tab shown before the deletion is on its way',
     leaving: ['blur', 'hidden'], early: ['visible'], held: true, back: ['focus']},
  ];
  for (const coming of comings) {
    test(`page A is told when it is come back to: ${coming.how}`, async () => {
      const estimate = await stored({name: `戻り方 ${coming.how}`, rows: [cone]});
      const a = await openPage(`#estimate-${estimate.id}`);
      await a.waitForSelector('#job-table tbody tr');
      const b = await openPage('', browser.browser, {leaving: coming.leaving});
      const path = `/api/estimates/${estimate.id}`;
      const isLook = (r) => new URL(r.url()).pathname === path && r.method() === 'GET';
      let held = null;
      if (coming.early) {
        let looked;
        if (coming.held) {
          await a.setRequestInterception(true);
          looked = new Promise((resolve) => a.on('request', (r) => {
            if (!held && isLook(r)) resolve(held = r);
            else r.continue();
          }));
        } else {
          looked = a.waitForResponse((r) => isLook(r.request()));
        }
        await attend(a, ...coming.early);
        await looked;
      }
      const [, before] = await fetched(estimate.id);
      assert.equal((await api(server, 'DELETE', `api/estimates/${estimate.id}`))[0], 200);
      await toFront(a, coming.back);
      await held?.respond({status: 200, contentType: 'application/json', body: JSON.stringify(before)});
      await a.waitForFunction(() => !document.querySelector('#gone').hidden, {polling: 100, timeout: 5000});
      assert.equal(await a.$eval('#save-state', (s) => s.textContent), goneState);
      await a.close();
      await b.close();
    });
  }

  test('a page with nothing unsaved is told within the slow poll, and closes it', async () => {
    const estimate = await stored({name: '変更のない削除された見積', client: '元の客先', rows: [cone]});
    const p = await openPage(`#estimate-${estimate.id}`, browser.browser, {quickPoll: true});
    await p.waitForSelector('#job-table tbody tr');
    assert.equal((await api(server, 'DELETE', `api/estimates/${estimate.id}`))[0], 200);
    await noticeShown(p);
    assert.equal(await p.$eval('#save-state', (s) => s.textContent), goneState);
    assert.equal(await shown(p, '#estimate-client'), '元の客先');
    await p.screenshot({path: join(shotDir, 'estimate-deleted-elsewhere.png'), fullPage: true});
    const count = await estimateCount();
    await p.click('#gone-close');
    await p.waitForSelector('#estimate-body[hidden]');
    assert.equal(await p.$eval('#list-message', (m) => m.textContent), 'ほかの画面で削除された見積を閉じました。');
    assert.equal(await p.$eval('#gone', (g) => g.hidden), true);
    assert.equal(await estimateCount(), count);
    await p.close();
  });

  test('a server that does not answer is no deletion: the page says so and saves once it answers', async () => {
    const estimate = await stored({name: '応答のないサーバー', rows: [cone]});
    const p = await openPage(`#estimate-${estimate.id}`);
    await p.waitForSelector('#job-table tbody tr');
    const other = await openPage();
    await toFront(p);
    await p.setOfflineMode(true);
    await retype(p, '#estimate-notes', '接続が切れている間の追記');
    await p.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed', {polling: 100});
    const failed = await p.$eval('#save-state', (s) => s.textContent);
    assert.ok(failed.startsWith('保存できません：') && failed !== goneState, failed);
    // Come back to while the server does not answer: still no notice.
    await toFront(other);
    await toFront(p);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await p.$eval('#gone', (g) => g.hidden), true);
    await p.setOfflineMode(false);
    await whenSaved(p);
    assert.equal((await fetched(estimate.id))[1].notes, '接続が切れている間の追記');
    assert.equal(await p.$eval('#gone', (g) => g.hidden), true);
    await other.close();
    await p.close();
  });
});

describe('the job kept in the browser by the page before', () => {
  // The page's job as it kept it: each roof's shape, values as typed, area; a shape unknown now.
  const kept = [
    {shape: 'CONEFULL', values: ['3000', '1200', '90'], area: 7.613, areaText: '7.613'},
    {shape: 'CAPZONE', values: ['3000', '1000', '500', '90'], area: 1, areaText: '1.000'},
    {shape: 'GONE', values: ['1'], area: 1, areaText: '1.000'},
  ];
  for (const answer of ['accept', 'decline']) {
    test(`is offered once as a new estimate, and the user chooses to ${answer}`, async () => {
      const context = await browser.browser.createBrowserContext();
      const p = await openPage('', context);
      await p.evaluate((job) => localStorage.setItem('roofweb.job', JSON.stringify(job)), kept);
      const before = await estimateCount();
      await p.reload({waitUntil: 'networkidle0'});
      await p.waitForSelector('#takeover:not([hidden])');
      assert.equal(await p.$eval('#takeover-text', (t) => t.textContent),
                   '以前のページで作ったジョブ（屋根 2 件）がこのブラウザに残っています。新しい見積としてサーバーに保存しますか？');
      if (answer === 'accept') await p.screenshot({path: join(shotDir, 'takeover.png'), fullPage: true});
      await p.click(`#takeover-${answer}`);
      await p.waitForSelector('#takeover[hidden]');
      const count = await estimateCount();
      assert.equal(count, before + (answer === 'accept' ? 1 : 0));
      if (answer === 'accept') {
        await whenSaved(p);
        const [, estimate] = await fetched(await openId(p));
        assert.equal(estimate.name, 'ブラウザに残っていたジョブ');
        assert.deepEqual(estimate.rows.map((r) => [r.shape, r.values, r.count, r.unit_price]),
                         kept.slice(0, 2).map((e) => [e.shape, e.values, 1, 0]));
        const areas = await p.$$eval('#job-table tbody .quantity', (cells) => cells.map((c) => c.textContent));
        assert.deepEqual(areas, kept.slice(0, 2).map((e) => `${areaOf(e.shape, e.values)} m²`));
      }
      // Once: not offered again, the kept job left as it was.
      await p.reload({waitUntil: 'networkidle0'});
      await p.waitForSelector('#fields input');
      assert.equal(await p.$eval('#takeover', (t) => t.hidden), true);
      assert.deepEqual(await p.evaluate(() => JSON.parse(localStorage.getItem('roofweb.job'))), kept);
      assert.equal(await estimateCount(), count);
      await context.close();
    });
  }
});

describe('the list of an office that keeps many estimates', () => {
  const pageSize = 50;
  // `count` estimates stored through the API, the last the newest: their summaries, newest first.
  async function many(prefix, count) {
    const made = [];
    for (let i = 1; i <= count; i++) made.push(await stored({name: `${prefix} ${String(i).padStart(3, '0')}`, rows: [cone]}));
    return made.reverse();
  }
  const rowCount = (p, n) => p.waitForFunction((c) => document.querySelectorAll('#estimate-list tbody tr').length === c,
                                               {polling: 100}, n);
  const moreShown = (p) => p.$eval('#list-more', (b) => !b.hidden);

  test('shows the first page, and each next one when 「さらに表示」 is pressed, with no observer of the scroll', async () => {
    await many('一覧の見積', 2 * pageSize + 20);
    const everyName = (await everyListed()).map((e) => e.name);
    assert.ok(everyName.length >= 2 * pageSize + 20);
    const p = await openPage('', browser.browser, {noObserver: true});
    const sent = p.listings;
    await rowCount(p, pageSize);
    assert.deepEqual(await listed(p), everyName.slice(0, pageSize));
    await p.screenshot({path: join(shotDir, 'estimates-first-page.png')});
    for (let shown = pageSize; shown < everyName.length; shown += pageSize) {
      assert.equal(await moreShown(p), true, `after ${shown}`);
      await p.click('#list-more');
      await rowCount(p, Math.min(shown + pageSize, everyName.length));
    }
    assert.deepEqual(await listed(p), everyName);  // each once, in the server's order
    assert.equal(await moreShown(p), false);
    assert.equal(sent.length, Math.ceil(everyName.length / pageSize));
    assert.deepEqual(sent.slice(0, 2).map((s) => s.q), [null, null]);
    assert.equal(sent[0].after, null);
    assert.match(sent[1].after, /^\d+$/);
    await p.close();
  });

  test('shows the next page as the user scrolls to the end of the list', async () => {
    const count = await estimateCount();
    const p = await openPage();
    await rowCount(p, pageSize);
    await p.$eval('.list-scroll', (box) => { box.scrollTop = box.scrollHeight; });
    await rowCount(p, 2 * pageSize);
    await p.$eval('.list-scroll', (box) => { box.scrollTop = box.scrollHeight; });
    await rowCount(p, Math.min(3 * pageSize, count));
    assert.equal(p.listings.length, 3);
    await p.close();
  });

  test('a save, a new estimate, a duplicate and a deletion change their one entry: the list is not read again', async () => {
    const [newest] = await many('その場で更新', 1);
    const p = await openPage('', browser.browser, {noObserver: true});
    const sent = p.listings;
    await rowCount(p, pageSize);
    await p.click('#list-more');
    await rowCount(p, 2 * pageSize);
    const deep = (await everyListed())[pageSize + 10];  // one of the second page
    const entry = (name) => p.$$eval('#estimate-list tbody tr', (rows, n) => rows.filter((r) => r.cells[0].textContent === n)
        .map((r) => [...r.cells].slice(0, 5).map((c) => c.textContent)), name);
    const read = sent.length;
    const shown = await listed(p);
    assert.equal(shown[0], newest.name);

    // Opened from the second page and saved: listed first, once, with its name and total as saved.
    await listButton(p, '開く', deep.name);
    await p.waitForFunction((n) => document.querySelector('#estimate-name').value === n, {polling: 100}, deep.name);
    await retype(p, '#estimate-name', '二ページ目から保存');
    await retype(p, '#job-table tbody tr:first-child .count', '7');
    await whenSaved(p);
    const [, saved] = await fetched(deep.id);
    assert.notEqual(saved.total, deep.total);
    await listedNow(p, ['二ページ目から保存', ...shown.filter((n) => n !== deep.name)]);
    const [cells] = await entry('二ページ目から保存');
    assert.deepEqual([cells[0], cells[1], cells[2], cells[4]], ['二ページ目から保存', '', '', yen(saved.total)]);
    assert.equal(await p.$eval('#estimate-list tr[aria-current="true"]', (r) => r.cells[0].textContent), '二ページ目から保存');

    // A new estimate, and a duplicate of the one open: each listed first.
    await p.click('#new-estimate');
    await whenSaved(p);
    await listedNow(p, ['新しい見積', '二ページ目から保存', ...shown.filter((n) => n !== deep.name)]);
    await listButton(p, '複製', '二ページ目から保存');
    await p.waitForFunction(() => document.querySelector('#estimate-name').value === '二ページ目から保存 のコピー', {polling: 100});
    await whenSaved(p);
    assert.deepEqual((await listed(p)).slice(0, 3), ['二ページ目から保存 のコピー', '新しい見積', '二ページ目から保存']);
    assert.equal((await entry('二ページ目から保存 のコピー'))[0][4], yen(saved.total));

    // Deleted: no longer listed, and the rest stays as it was.
    const before = await listed(p);
    await listButton(p, '削除', '新しい見積');
    await p.waitForFunction(() => document.querySelector('#list-message').textContent === '見積「新しい見積」を削除しました。',
                            {polling: 100});
    assert.deepEqual(await listed(p), before.filter((n) => n !== '新しい見積'));
    assert.deepEqual(sent.slice(read), []);
    // The page's entries are the server's, as a fresh list gives them.
    const fresh = await everyListed();
    assert.deepEqual((await listed(p)).slice(0, 4), fresh.slice(0, 4).map((e) => e.name));
    await p.close();
  });

  test('the search is asked for once the user stops typing, and an older answer never replaces a newer one', async () => {
    const p = await openPage('', browser.browser, {noObserver: true});
    const sent = p.listings;
    await rowCount(p, pageSize);
    const found = (from) => Array.from({length: 10}, (_, i) => `一覧の見積 ${String(from - i).padStart(3, '0')}`);
    // Typed a character at a time, each well within the wait after the one before: one search.
    await p.$eval('#search', async (field, text) => {
      for (const c of text) {
        field.value += c;
        field.dispatchEvent(new Event('input', {bubbles: true}));
        await new Promise((r) => setTimeout(r, 20));
      }
    }, '一覧の見積 11');
    await listedNow(p, found(119));
    assert.deepEqual(sent.slice(1), [{q: '一覧の見積 11', after: null}]);

    // The answer for a text that the user has typed over comes after the one for the newer text.
    await p.setRequestInterception(true);
    let held = null;
    const hold = (r) => {
      if (!held && new URL(r.url()).searchParams.get('q') === '一覧の見積 10') held = r;
      else r.continue();
    };
    p.on('request', hold);
    await retype(p, '#search', '一覧の見積 10');
    for (let i = 0; i < 50 && !held; i++) await new Promise((r) => setTimeout(r, 50));
    assert.ok(held, 'the search for 一覧の見積 10 was not sent');
    await retype(p, '#search', '一覧の見積 09');
    await listedNow(p, found(99));
    const answered = p.waitForResponse((r) => r.request() === held);
    await held.continue();
    await answered;
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await listed(p), found(99));
    p.off('request', hold);
    await p.setRequestInterception(false);

    // Saved so that the search no longer finds it: left out, with the list not read again.
    const read = sent.length;
    await listButton(p, '開く', '一覧の見積 095');
    await p.waitForFunction(() => document.querySelector('#estimate-name').value === '一覧の見積 095', {polling: 100});
    await retype(p, '#estimate-name', '改名した見積');
    await whenSaved(p);
    await listedNow(p, found(99).filter((n) => n !== '一覧の見積 095'));
    assert.deepEqual(sent.slice(read), []);
    await p.close();
  });

  test('a save answered while the list is on its way stays in the list that comes after it', async () => {
    const estimate = await stored({name: '読み込み中に保存 元の名', rows: [cone]});
    const p = await openPage(`#estimate-${estimate.id}`, browser.browser, {noObserver: true});
    await p.waitForSelector('#job-table tbody tr');
    await p.setRequestInterception(true);
    let held = null;
    const hold = (r) => {
      if (!held && new URL(r.url()).searchParams.get('q') === '読み込み中に保存') held = r;
      else r.continue();
    };
    p.on('request', hold);
    await retype(p, '#search', '読み込み中に保存');
    for (let i = 0; i < 50 && !held; i++) await new Promise((r) => setTimeout(r, 50));
    assert.ok(held, 'the search was not sent');
    // The list's answer leaves the server before the save, and comes to the page after its answer.
    const [, before] = await api(server, 'GET', `api/estimates?q=${encodeURIComponent('読み込み中に保存')}`);
    await retype(p, '#estimate-name', '読み込み中に保存 新しい名');
    await whenSaved(p);
    await held.respond({status: 200, contentType: 'application/json', body: JSON.stringify(before)});
    await listedNow(p, ['読み込み中に保存 新しい名']);
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await listed(p), ['読み込み中に保存 新しい名']);
    p.off('request', hold);
    await p.close();
  });
});
