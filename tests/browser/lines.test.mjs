// The estimate's lines of every kind through ROOFWEB's page in Debian's chromium: roofs, items and a
// discount, headings, their order, the area with or without the crown, a deletion put back, a new
// roof's price, the hints of the fields, and a tablet's and a laptop's screen with nothing that
// matters cut off. Every figure the page shows is the server's for the same estimate.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {api, retype, shotDir, shownTotals, totalsText, whenSaved, yen, openApp, openEstimateOf, enterRoof,
        addLineBy} from './harness.mjs';

let server, browser, page;
const puts = [];  // the page's saves, as they are sent

before(async () => {
  ({server, browser, page} = await openApp((p) => {
    p.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().includes('/api/estimates/')) puts.push(request.url());
    });
  }));
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const stored = () => openEstimateOf(server, page);
const line = (n) => `#job-table tbody tr:nth-child(${n})`;
const focused = () => page.evaluate(() => {
  const e = document.activeElement;
  return [e.className, e.closest('tr')?.rowIndex ?? -1];
});

async function newEstimate(name) {
  await page.click('#new-estimate');
  await page.waitForFunction(() => !document.querySelector('#estimate-body').hidden && location.hash);
  await retype(page, '#estimate-name', name);
  await whenSaved(page);
}

// Adds a roof from the form; resolves once it is a line of the estimate.
async function addRoof(shape, values) {
  await enterRoof(page, {shape, values});
  await addLineBy(page, '#add');
}

const addLine = (button) => addLineBy(page, button);

// Each line as the page shows it: its kind, its name and its amount.
const shownLines = () => page.$$eval('#job-table tbody tr', (rows) => rows.map((tr) => [
  tr.classList.contains('heading') ? 'heading' : tr.classList.contains('item') ? 'item' : 'roof',
  tr.querySelector('.label, .heading-text').value, tr.querySelector('.amount')?.textContent ?? '']));
const storedLines = (estimate) => estimate.rows.map((r) => [r.kind, r.label, r.kind === 'heading' ? '' : yen(r.amount)]);

describe('lines of every kind', () => {
  test('a heading, two roofs, an item and a discount: the server\'s figures, their order kept', async () => {
    await newEstimate('倉庫 屋根改修');
    await addLine('#add-heading');
    assert.deepEqual(await focused(), ['heading-text', 1], 'a new heading is typed into at once');
    await page.type(`${line(1)} .heading-text`, '屋根工事');
    await addRoof('CONEFULL', ['3000', '1200', '90']);
    assert.deepEqual(await focused(), ['unit-price', 2], 'a new roof\'s price is focused');
    await page.type(`${line(2)} .label`, '北棟');
    await retype(page, `${line(2)} .unit-price`, '3500');
    await addRoof('CONECUT', ['2500', '1000', '500', '90']);
    await page.type(`${line(3)} .label`, '南棟');
    await retype(page, `${line(3)} .unit-price`, '4000');
    await addLine('#add-item');
    assert.deepEqual(await focused(), ['unit-price', 4], 'a new item\'s price is focused');
    await page.type(`${line(4)} .label`, '下地補修');
    await retype(page, `${line(4)} .item-quantity`, '12.5');
    await retype(page, `${line(4)} .unit`, 'm²');
    await retype(page, `${line(4)} .unit-price`, '1,250');
    await addLine('#add-item');
    await page.type(`${line(5)} .label`, '値引き');
    // A discount past the charges is refused, and the page says why in Japanese.
    await retype(page, `${line(5)} .unit-price`, '-99999999');
    await page.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed', {polling: 100});
    assert.match(await page.$eval('#save-state', (e) => e.textContent), /値引きが請求額を超えるため保存できません/);
    await retype(page, `${line(5)} .unit-price`, '-2271');
    await whenSaved(page);

    const estimate = await stored();
    assert.deepEqual(estimate.rows.map((r) => r.kind), ['heading', 'roof', 'roof', 'item', 'item']);
    assert.deepEqual(estimate.rows.slice(3).map((r) => [r.quantity, r.unit, r.unit_price, r.amount]),
                     [['12.5', 'm²', 1250, 15625], ['1', '式', -2271, -2271]]);
    assert.deepEqual(await shownLines(), storedLines(estimate));
    assert.equal(await page.$eval(`${line(5)} .amount`, (e) => e.textContent), '-2,271');
    assert.equal(estimate.subtotal, estimate.rows.reduce((sum, r) => sum + r.amount, 0));
    assert.deepEqual(await shownTotals(page), totalsText(estimate));

    // The heading moved under the first roof and back above it, then the discount above the item.
    await page.click(`${line(1)} button[aria-label="1 番を下へ"]`);
    await whenSaved(page);
    assert.deepEqual((await stored()).rows.map((r) => r.label), ['北棟', '屋根工事', '南棟', '下地補修', '値引き']);
    await page.click(`${line(2)} button[aria-label="2 番を上へ"]`);
    await page.click(`${line(5)} button[aria-label="5 番を上へ"]`);
    await whenSaved(page);
    const moved = await stored();
    assert.deepEqual(moved.rows.map((r) => r.label), ['屋根工事', '北棟', '南棟', '値引き', '下地補修']);
    assert.equal(moved.total, estimate.total);
    assert.deepEqual(await page.$$eval('#job-table tbody tr:first-child button.move', (bs) => bs.map((b) => b.disabled)),
                     [true, false], 'the first line cannot move up');
    await page.reload({waitUntil: 'networkidle0'});
    await page.waitForSelector('#job-table tbody tr');
    await whenSaved(page);
    assert.deepEqual(await shownLines(), storedLines(moved));
  });

  test('a dome priced by the m² with its crown or without it', async () => {
    await newEstimate('ドーム');
    await addRoof('CAPFULL', ['5000', '1000', '0.05', '90']);
    await retype(page, `${line(1)} .count`, '2');
    await retype(page, `${line(1)} .unit-price`, '1001');
    await whenSaved(page);
    assert.deepEqual(await page.$$eval(`${line(1)} select.crown option`, (os) => os.map((o) => o.textContent)),
                     ['頂部を含む（AREA2）', '頂部を除く（AREA1）']);
    assert.equal(await page.$eval(`${line(1)} .amount`, (e) => e.textContent), '40,881');
    await page.select(`${line(1)} select.crown`, 'false');
    await page.waitForFunction((s) => document.querySelector(s).textContent === '40,218', {polling: 100},
                               `${line(1)} .amount`);
    await whenSaved(page);
    const estimate = await stored();
    assert.deepEqual([estimate.rows[0].crown, estimate.rows[0].amount], [false, 40218]);
    // A shape of one area has no such choice; by the panel the choice is not offered.
    await addRoof('CONEFULL', ['3000', '1200', '90']);
    assert.equal(await page.$(`${line(2)} select.crown`), null);
    await page.select(`${line(1)} .pricing`, 'panel');
    assert.equal(await page.$eval(`${line(1)} select.crown`, (s) => s.hidden), true);
  });

  test('a new roof starts at the last price of its shape, of this estimate or the office\'s last saved', async () => {
    await newEstimate('価格の引き継ぎ');
    await addRoof('VLTFULL', ['5000', '1000', '10000', '3000', '0.05']);
    assert.equal(await page.$eval(`${line(1)} .unit-price`, (e) => e.value), '0', 'no vault priced yet');
    await page.select(`${line(1)} .pricing`, 'metre');
    await retype(page, `${line(1)} .unit-price`, '850');
    await addRoof('VLTFULL', ['4000', '800', '6000', '3000', '0.05']);
    assert.deepEqual(await page.$eval(`${line(2)}`, (tr) => [tr.querySelector('.unit-price').value,
                                                             tr.querySelector('.pricing').value]), ['850', 'metre']);
    await whenSaved(page);
    // The cone's price the office last saved, in another estimate.
    await addRoof('CONEFULL', ['3000', '1200', '90']);
    assert.equal(await page.$eval(`${line(3)} .unit-price`, (e) => e.value), '3500');
    await whenSaved(page);
    // Saved elsewhere, by the panel, in an estimate this page never read.
    const [status] = await api(server, 'POST', 'api/estimates', {name: '他の端末', rows: [
      {shape: 'CAPZONE', values: ['3000', '1000', '500', '90'], unit_price: 4321, pricing: 'panel'}]});
    assert.equal(status, 201);
    await addRoof('CAPZONE', ['3000', '1000', '500', '90']);
    assert.deepEqual(await page.$eval(`${line(4)}`, (tr) => [tr.querySelector('.unit-price').value,
                                                             tr.querySelector('.pricing').value]), ['4321', 'panel']);
    await whenSaved(page);
  });
});

describe('a deleted line', () => {
  test('is put back where it was within the time, nothing saved meanwhile; saved after it', async () => {
    await newEstimate('削除の取り消し');
    for (const label of ['足場', '運搬', '諸経費']) {
      await addLine('#add-item');
      await page.type('#job-table tbody tr:last-child .label', label);
    }
    await whenSaved(page);
    const before = puts.length;
    await page.click(`${line(2)} button[aria-label="2 番を削除"]`);
    assert.equal(await page.$eval('#undo-bar', (b) => !b.hidden && b.getAttribute('role')), 'status');
    assert.match(await page.$eval('#undo-bar', (b) => b.textContent), /削除しました[\s\S]*元に戻す/);
    assert.deepEqual((await shownLines()).map((l) => l[1]), ['足場', '諸経費']);
    assert.equal(await page.$eval('#save-state', (s) => s.dataset.state), 'waiting');
    await page.click('#undo');
    assert.deepEqual((await shownLines()).map((l) => l[1]), ['足場', '運搬', '諸経費']);
    assert.deepEqual(await page.$eval('#undo-bar', (b) => [b.hidden, document.activeElement.closest('tr')?.rowIndex]),
                     [true, 2], 'the line put back is focused');
    assert.equal(await page.$eval('#save-state', (s) => s.dataset.state), 'saved');
    assert.equal(puts.length, before, 'nothing was sent for the deletion put back');
    assert.deepEqual((await stored()).rows.map((r) => r.label), ['足場', '運搬', '諸経費']);

    // Another edit saves the deletion with it.
    await page.click(`${line(1)} button[aria-label="1 番を削除"]`);
    await retype(page, `${line(1)} .unit-price`, '5000');
    await whenSaved(page);
    assert.equal(await page.$eval('#undo-bar', (b) => b.hidden), true);
    assert.deepEqual((await stored()).rows.map((r) => [r.label, r.unit_price]), [['運搬', 5000], ['諸経費', 0]]);

    // Left alone, the deletion is saved once the bar is gone, ten seconds on.
    const deleted = Date.now();
    const sent = puts.length;
    await page.click(`${line(2)} button[aria-label="2 番を削除"]`);
    await page.waitForFunction(() => document.querySelector('#undo-bar').hidden, {polling: 200, timeout: 20000});
    assert.ok(Date.now() - deleted >= 9500, `the bar left after ${Date.now() - deleted} ms`);
    await whenSaved(page);
    assert.ok(puts.length > sent);
    assert.deepEqual((await stored()).rows.map((r) => r.label), ['運搬']);
  });
});

describe('a careful hand', () => {
  test('each field says its unit and a typical value; nothing typed is no fault', async () => {
    assert.equal(await page.$eval('h1', (h) => h.textContent), '屋根面積の計算・見積');
    await page.click('input[name="shape"][value="VLTFULL"]');
    await page.waitForFunction(() => document.querySelectorAll('#fields input').length === 5);
    for (const i of [0, 1, 2, 3, 4]) await retype(page, `#value-${i}`, '');
    const hints = await page.$$eval('#fields .field', (fs) => fs.map((f) => [f.querySelector('label').textContent,
      f.querySelector('input').placeholder, f.querySelector('.field-hint').textContent]));
    assert.deepEqual(hints.map((h) => h[1]), ['例: 5000', '例: 1000', '例: 10000', '例: 3000', '例: 0.05']);
    assert.match(hints[3][2], /^単位は mm.*結果には入りません/);
    assert.match(hints[4][2], /^最小勾配：水平 1 に対する高さの比/);
    assert.match(hints[0][2], /^単位は mm。例: 5000$/);
    await page.click('input[name="shape"][value="CONEFULL"]');
    await page.waitForFunction(() => document.querySelector('#row-message').textContent === '値を入力すると計算します。');
    assert.deepEqual(await page.$eval('#row-message', (m) => [m.getAttribute('role'), m.classList.contains('hint'),
      getComputedStyle(m).color === getComputedStyle(document.documentElement).getPropertyValue('--error')]),
                     ['status', true, false]);
    assert.equal(await page.$eval(`${line(1)} .unit-price`, (e) => e.placeholder), '円（例: 1250、値引きは -2000）');
  });

  // Whether each element is wholly on the screen across, and not cut by a box that scrolls or clips:
  // scrolled into sight downwards alone (the page, and a list that scrolls down), which leaves every
  // box across as it is.
  const cutOff = (selectors) => page.evaluate(async (selectors) => {
    const cut = [];
    for (const selector of selectors) {
      const elements = [...document.querySelectorAll(selector)];
      if (!elements.length) cut.push(`${selector}: none`);
      for (const element of elements) {
        for (let a = element.parentElement; a; a = a.parentElement) {
          if (!['auto', 'scroll'].includes(getComputedStyle(a).overflowY)) continue;
          a.scrollTop += element.getBoundingClientRect().top - a.getBoundingClientRect().top - a.clientHeight / 2;
        }
        const top = element.getBoundingClientRect().top + scrollY;
        window.scrollTo(0, top - innerHeight / 2);
        const box = element.getBoundingClientRect();
        const where = `${selector} ${element.getAttribute('aria-label') ?? element.textContent}`;
        if (!box.width || !box.height) cut.push(`${where}: not shown`);
        if (box.left < 0 || box.right > document.documentElement.clientWidth) cut.push(`${where}: off the screen`);
        for (let a = element.parentElement; a; a = a.parentElement) {
          if (getComputedStyle(a).overflowX === 'visible' && getComputedStyle(a).overflowY === 'visible') continue;
          const clip = a.getBoundingClientRect();
          if (box.left < clip.left - 0.5 || box.right > clip.right + 0.5 || box.top < clip.top - 0.5 ||
              box.bottom > clip.bottom + 0.5) cut.push(`${where}: cut by ${a.className || a.tagName}`);
        }
      }
    }
    return cut;
  }, selectors);

  // The widest lines: a roof with its choice of crown, one by the panel with a long name, an item
  // with its unit, a discount, and a long heading.
  const wide = {name: '幅の広い見積 北側倉庫・事務所棟 屋根改修工事', client: '株式会社 山田工務店', site: '横浜市港北区新横浜三丁目',
    rows: [{kind: 'heading', label: '屋根工事（北側倉庫・事務所棟）'},
           {shape: 'CAPFULL', values: ['5000', '1000', '0.05', '90'], label: '北棟ドーム', count: 2, unit_price: 1001},
           {shape: 'RINGVLT', values: ['9000', '6000', '3000', '1500', '.05', '60'], label: '中庭', count: 12,
            unit_price: 12345678, pricing: 'panel'},
           {kind: 'item', label: '下地補修（野地板張替）', quantity: '1234.56', unit: '箇所', unit_price: 1250},
           {kind: 'item', label: '値引き', quantity: 1, unit: '式', unit_price: -2271}]};

  for (const viewport of [{width: 768, height: 1024}, {width: 1366, height: 768}]) {
    test(`at ${viewport.width} × ${viewport.height} nothing that matters is cut off`, async () => {
      if (viewport.width === 768) assert.equal((await api(server, 'POST', 'api/estimates', wide))[0], 201);
      await page.setViewport(viewport);
      await page.goto(server.url, {waitUntil: 'networkidle0'});
      await page.waitForSelector('#estimate-list tbody tr');
      await page.click(`#estimate-list button[aria-label="「${wide.name}」を開く"]`);
      await page.waitForSelector('#job-table tbody tr');
      await whenSaved(page);
      const cut = await cutOff(['#estimate-list td:last-child button', '#job-table .amount', '#job-table .line-actions button',
                                '#job-table .unit-price', '#job-table tfoot .total td.number']);
      assert.deepEqual(cut, []);
      await page.screenshot({path: join(shotDir, `lines-${viewport.width}.png`), fullPage: true});
    });
  }
});
