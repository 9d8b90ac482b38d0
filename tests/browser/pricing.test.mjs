// An estimate priced by area, by panel and by the metre of panel through ROOFWEB's page in Debian's
// chromium: the hand-worked roofs of the takeoff, their trims as priced lines, the order list, the
// estimate's own takeoff settings and a roof's own, and the quote as printed. Every figure the page
// shows is the server's for the same estimate, and the hand-worked ones are checked as worked.
import assert from 'node:assert/strict';
import {mkdtempSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pdfToolsMissing, retype, run, shotDir, whenSaved, yen, openApp, openEstimateOf, enterRoof, addLineBy} from './harness.mjs';

let server, browser, page;

// The hand-worked roofs: the worked vault twice by the panel, the worked cone by the metre of
// panel, and the same cone by its area.
const vault = {shape: 'VLTFULL', values: ['5000', '1000', '10000', '3000', '0.05'], count: 2, unit_price: 1500,
               pricing: 'panel'};
const coneByMetre = {shape: 'CONEFULL', values: ['3000', '1200', '90'], count: 1, unit_price: 800, pricing: 'metre'};
const coneByArea = {...coneByMetre, unit_price: 3500, pricing: 'm2'};
const trimPrices = {eaves: '1200', ridge: '800'};

const units = {m2: 'm²', panel: '枚', metre: 'm'};
const trimNames = {eaves: '軒先（役物）', ridge: '棟（役物）', verge: 'ケラバ（役物）'};

before(async () => {
  ({server, browser, page} = await openApp());
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const stored = () => openEstimateOf(server, page);

// Adds the roof to the estimate, then types its count and price and chooses what the price is of.
async function addRoof(roof, settings) {
  await enterRoof(page, roof, settings);
  await addLineBy(page, '#add');
  const row = '#job-table tbody tr:last-child';
  await retype(page, `${row} .count`, String(roof.count));
  await retype(page, `${row} .unit-price`, String(roof.unit_price));
  await page.select(`${row} .pricing`, roof.pricing);
}

// The estimate's figures as the page shows them.
const shown = () => page.evaluate(() => {
  const texts = (selector, cells) => [...document.querySelectorAll(selector)].map(cells);
  return {
    roofs: texts('#job-table tbody tr', (tr) => [tr.querySelector('.quantity').textContent, tr.querySelector('.amount').textContent]),
    trims: texts('#job-table tfoot tr.trim-line', (tr) => [tr.cells[0].textContent, tr.querySelector('.trim-length').textContent,
                                                            tr.querySelector('.trim-price').value, tr.querySelector('.trim-amount').textContent]),
    totals: texts('#job-table tfoot tr:not(.trim-line)', (tr) => [tr.cells[0].textContent, tr.cells[1].textContent]),
    order: texts('#order-list .order-panels tbody tr', (tr) => [...tr.cells].map((c) => c.textContent)),
    orderTrims: texts('#order-list .order-trims tbody tr', (tr) => [...tr.cells].map((c) => c.textContent)),
  };
});

// The same figures as the page should show them for the server's answer.
const expectedOf = (estimate) => ({
  roofs: estimate.rows.map((r) => [`${r.quantity} ${units[r.pricing]}`, yen(r.amount)]),
  trims: estimate.trims.map((t) => [trimNames[t.kind], `${t.length} m`, String(t.unit_price), yen(t.amount)]),
  totals: [['小計', yen(estimate.subtotal)], [`消費税 (${estimate.tax_rate} %)`, yen(estimate.tax)], ['合計', yen(estimate.total)]],
  order: estimate.order_list.map((l) => [String(l.work_width), String(l.length), String(l.count), l.total_length]),
  orderTrims: estimate.trims.filter((t) => Number(t.length) > 0).map((t) => [trimNames[t.kind].replace('（役物）', ''), t.length]),
});

describe('an estimate priced by area, panel and metre', () => {
  let worked;  // the page's figures of the hand-worked estimate

  test('shows the hand-worked amounts, trims, totals and order list, as the server computes and stores them', async () => {
    await page.click('#new-estimate');
    await whenSaved(page);
    for (const roof of [vault, coneByMetre, coneByArea]) await addRoof(roof);
    for (const [kind, price] of Object.entries(trimPrices)) {
      await retype(page, `#job-table tfoot tr[data-kind="${kind}"] .trim-price`, price);
    }
    await whenSaved(page);
    worked = await shown();
    assert.deepEqual(worked.roofs, [['110 枚', '330,000'], ['87.480 m', '69,984'], ['7.613 m²', '26,646']]);
    assert.deepEqual(worked.trims.slice(0, 2), [['軒先（役物）', '49.426 m', '1200', '59,311'],
                                                ['棟（役物）', '20.000 m', '800', '16,000']]);
    assert.deepEqual(worked.totals, [['小計', '501,941'], ['消費税 (10 %)', '50,194'], ['合計', '552,135']]);
    assert.deepEqual(worked.order, [['180.5', '3240', '54', '174.960'], ['182', '4490', '220', '987.800']]);
    const estimate = await stored();
    assert.deepEqual(estimate.rows.map((r) => [r.pricing, r.count, r.unit_price, r.takeoff]),
                     [vault, coneByMetre, coneByArea].map((r) => [r.pricing, r.count, r.unit_price, {}]));
    assert.deepEqual(estimate.trim_prices, {eaves: 1200, ridge: 800, verge: 0});
    assert.deepEqual(worked, expectedOf(estimate));
    await page.screenshot({path: join(shotDir, 'estimate-pricing.png'), fullPage: true});

    // Reopened after a reload: the same, as stored.
    await page.reload({waitUntil: 'networkidle0'});
    await page.waitForFunction(() => document.querySelectorAll('#job-table tbody tr').length === 3 &&
        document.querySelector('#job-table tfoot .trim-amount')?.textContent !== '…', {polling: 100});
    assert.deepEqual(await shown(), worked);
    assert.deepEqual(await page.$$eval('#job-table tbody .pricing', (ss) => ss.map((s) => s.value)), ['panel', 'metre', 'm2']);
  });

  test('prints each roof with its quantity, the trims that are priced, and the order list after the totals',
       {skip: pdfToolsMissing}, async () => {
    const estimate = await stored();
    await page.waitForFunction((total) => document.querySelector('#print-pages .print-quote .total td')?.textContent === total &&
        document.querySelectorAll('#print-pages .print-roof').length === 3, {polling: 100}, yen(estimate.total));
    const pdf = join(mkdtempSync(join(tmpdir(), 'roofweb-pdf-')), 'priced.pdf');
    await page.select('#print-content', 'all');
    await page.pdf({path: pdf, format: 'A4', preferCSSPageSize: true});
    await page.select('#print-content', 'quote');
    const squeeze = (s) => s.replace(/\s+/g, ' ').trim();
    // The quote's pages: all but the roofs' own, one a roof at the end.
    const pages = run('pdftotext', ['-layout', pdf, '-']).split('\f');
    const quote = pages.slice(0, pages.length - 1 - estimate.rows.length).join('\n').split('\n').map(squeeze);
    const has = (line) => assert.ok(quote.includes(line), `the quote lacks: ${line}\n${quote.join('\n')}`);
    for (const [i, row] of estimate.rows.entries()) {
      // The quantity over all the roofs of the line, then its unit.
      const quantity = row.pricing === 'panel' ? String(Number(row.quantity) * row.count)
          : (Math.round(Number(row.quantity) * 1000) * row.count / 1000).toFixed(3);
      assert.ok(quote.some((l) => l.endsWith(`${quantity} ${units[row.pricing]} ${yen(row.unit_price)} ${yen(row.amount)}`)),
                `the quote lacks roof ${i + 1}\n${quote.join('\n')}`);
    }
    // The trims priced, and not the verge, which is not.
    for (const t of estimate.trims.filter((t) => t.unit_price > 0)) {
      has(`${trimNames[t.kind]} ${t.length} m ${yen(t.unit_price)} ${yen(t.amount)}`);
    }
    assert.ok(!quote.some((l) => l.startsWith(trimNames.verge)), quote.join('\n'));
    // The order list after the totals.
    const after = quote.slice(quote.indexOf(`合計 ${yen(estimate.total)}`));
    assert.ok(after.includes('発注リスト'), quote.join('\n'));
    for (const line of ['180.5 3240 54 174.960', '182 4490 220 987.800', '軒先 49.426', '棟 20.000', 'ケラバ 48.790']) {
      assert.ok(after.includes(line), `the order list lacks: ${line}\n${after.join('\n')}`);
    }
  });

  test('the estimate\'s work width of 455 takes the vault in 22 panels a side, as the server computes', async () => {
    await page.click('#estimate-takeoff summary');
    // Refused as typed: nothing is saved, and the field says why.
    await retype(page, '#estimate-takeoff-work_width', '0');
    await page.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed', {polling: 100});
    assert.equal(await page.$eval('#estimate-takeoff-work_width-message', (m) => m.textContent), '0 より大きい値を入力してください。');
    assert.deepEqual((await stored()).takeoff, {});
    await retype(page, '#estimate-takeoff-work_width', '455');
    await whenSaved(page);
    const estimate = await stored();
    assert.deepEqual(estimate.takeoff, {work_width: 455});
    assert.deepEqual(estimate.rows[0].panels.runs.map((r) => r.count), [22, 22]);
    const now = await shown();
    assert.deepEqual(now.roofs[0], ['44 枚', yen(44 * 2 * 1500)]);
    assert.notDeepEqual(now.roofs[1], worked.roofs[1]);  // the cone's metres too, at the wider panel
    assert.deepEqual(now, expectedOf(estimate));
    assert.ok(now.order.every(([width]) => width === '455'), JSON.stringify(now.order));
  });

  test('a roof added with the form\'s own settings keeps them, over the estimate\'s, and shows them when edited', async () => {
    await addRoof(coneByMetre, {work_width: '300'});
    await whenSaved(page);
    const estimate = await stored();
    const roof = estimate.rows.at(-1);
    assert.deepEqual([roof.takeoff, roof.panels.work_width, roof.panels.runs[0].count], [{work_width: 300}, 300, 16]);
    assert.deepEqual(estimate.rows.slice(0, 3).map((r) => r.takeoff), [{}, {}, {}]);
    assert.deepEqual(await shown(), expectedOf(estimate));
    // Edited from the list, the form shows the roof's own settings, and the changed roof keeps them.
    await retype(page, '#takeoff-work_width', '');
    await page.click('#job-table tbody tr:nth-child(4) button[aria-label="4 番を編集"]');
    await page.waitForFunction(() => document.querySelector('#takeoff-work_width').value === '300');
    await page.click('#job-table tbody tr:nth-child(1) button[aria-label="1 番を編集"]');
    await page.waitForFunction(() => document.querySelector('#takeoff-work_width').value === '' &&
        document.querySelector('#value-4')?.value === '0.05');
    await page.click('#add');
    await page.waitForFunction(() => document.querySelector('#job-message').textContent === '1 番を変更しました。');
    await whenSaved(page);
    assert.deepEqual((await stored()).rows.map((r) => r.takeoff), [{}, {}, {}, {work_width: 300}]);
  });
});
