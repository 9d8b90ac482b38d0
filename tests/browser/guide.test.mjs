// The user guide's steps (docs/guide.md) walked on a real ROOFWEB with a store of its own: each step
// checked for what the guide says the page shows, and photographed for the guide at a fixed window
// size. The pictures go to the screenshots' folder, or where ROOF_GUIDE_SHOTS says (relative to the
// source tree: ROOF_GUIDE_SHOTS=docs/guide makes the guide's own pictures again).
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, test} from 'node:test';
import {amountOf, listButton, printedLines, retype, roofcalc, shotDir, shownTotals, startBrowser, startServer,
        svgTexts, takeAttention, totalsOf, totalsText, whenSaved, yen, enterRoof} from './harness.mjs';

const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const guideShots = process.env.ROOF_GUIDE_SHOTS ? resolve(sourceDir, process.env.ROOF_GUIDE_SHOTS)
                                                : join(shotDir, 'guide');
// The guide's pictures are of one window size, whatever machine makes them.
const viewport = {width: 1280, height: 800, deviceScaleFactor: 1};

let server, browser, page, catalogue;
const dialogs = [];  // the confirmations that the page asked

// The two roofs of the guide's estimate: the worked cone and the worked truncated cone.
const north = {shape: 'CONEFULL', values: ['3000', '1200', '90'], label: '北棟', count: 2, unit_price: 3500};
const south = {shape: 'CONECUT', values: ['2500', '500', '1000', '90'], label: '南棟', count: 1, unit_price: 4200};
const particulars = {name: '山田邸 屋根', client: '山田工務店', site: '横浜市中区', notes: '足場は別途'};

// A picture of the window with `selector` at its top (the whole window when none), for the guide.
async function shot(name, selector) {
  if (selector) await page.$eval(selector, (e) => e.scrollIntoView({block: 'start'}));
  else await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({path: join(guideShots, `${name}.png`)});
}

const text = (selector) => page.$eval(selector, (e) => e.textContent);
const areaOf = (shape, values) => JSON.parse(roofcalc(shape, 'json', [values]))[
  catalogue.get(shape).columns.filter((c) => c.unit === 'm2').at(-1).symbol];
const roofRows = () => page.$$eval('#job-table tbody tr', (rows) => rows.map((r) => [...r.cells].slice(0, 8).map(
    (c) => c.querySelector('input')?.value ?? c.textContent)));
const listedNames = () => page.$$eval('#estimate-list tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));

// Types the label, count and price of the roof numbered `number` (from 1) in the estimate.
async function priceRoof(number, {label, count, unit_price}) {
  const row = `#job-table tbody tr:nth-child(${number})`;
  await retype(page, `${row} .label`, label);
  await retype(page, `${row} .count`, String(count));
  await retype(page, `${row} .unit-price`, String(unit_price));
}

// Waits for the list to name `names`, in order.
const listShows = (names) => page.waitForFunction((n) => JSON.stringify(
    [...document.querySelectorAll('#estimate-list tbody tr')].map((r) => r.cells[0].textContent)) === n,
    {polling: 100}, JSON.stringify(names));

// The file that a click on `selector` downloads, once the browser says it is complete: its bytes.
async function downloaded(selector) {
  const folder = mkdtempSync(join(tmpdir(), 'roofweb-guide-download-'));
  const cdp = await page.createCDPSession();
  try {
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true});
    const done = new Promise((resolve, reject) => {
      cdp.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed') resolve(e.guid);
        if (e.state === 'canceled') reject(new Error(`the download of ${selector} was cancelled`));
      });
    });
    const [suggested] = await Promise.all([
      new Promise((resolve) => cdp.once('Browser.downloadWillBegin', (e) => resolve(e.suggestedFilename))),
      page.click(selector)]);
    const guid = await done;
    return {name: suggested, bytes: readFileSync(join(folder, guid))};
  } finally {
    await cdp.detach();
    rmSync(folder, {recursive: true, force: true});
  }
}

before(async () => {
  mkdirSync(guideShots, {recursive: true});
  server = await startServer();
  browser = await startBrowser();
  catalogue = new Map((await (await fetch(`${server.url}api/shapes`)).json()).shapes.map((s) => [s.name, s]));
  page = await browser.browser.newPage();
  await takeAttention(page);
  await page.setViewport(viewport);
  page.on('dialog', async (dialog) => {
    dialogs.push(dialog.message());
    await dialog.accept();
  });
  await page.goto(server.url, {waitUntil: 'networkidle0'});
  await page.waitForSelector('#fields input');
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// One walk through the guide, in its order: each step starts where the one before it left the page.
describe('the user guide, step by step', () => {
  test('1. the page at start: no estimate, the shapes of the menu, the first one\'s form', async () => {
    await page.waitForFunction(() => document.querySelector('#list-empty').textContent !== '');
    assert.equal(await text('#list-empty'), '保存された見積はまだありません。');
    assert.equal(await page.$eval('#no-estimate', (e) => e.hidden), false);
    assert.equal(await page.$eval('#estimate-body', (e) => e.hidden), true);
    const shapes = await page.$$eval('#shapes label', (ls) => ls.map((l) => l.textContent.trim()));
    assert.deepEqual(shapes, [...catalogue.values()].map((s) => s.display_title));
    assert.equal(await page.$eval('input[name="shape"]:checked', (r) => r.value), 'CAPFULL');
    await shot('01-start');
  });

  test('2. a shape and its values: the results, the report and the drawing, as ROOFCALC has them', async () => {
    await enterRoof(page, north);
    const expected = JSON.parse(roofcalc(north.shape, 'json', [north.values]));
    const results = await page.$$eval('#results tbody tr', (rows) => rows.map((r) => [r.cells[1].textContent, r.cells[2].textContent]));
    const shape = catalogue.get(north.shape);
    assert.deepEqual(results, shape.columns.filter((c) => c.kind !== 'input').map((c) => [c.symbol, expected[c.symbol]]));
    assert.equal(results.at(-1)[1], '7.613');
    assert.deepEqual(await page.$$eval('#drawing svg text', (ts) => ts.map((t) => t.textContent)),
                     svgTexts(roofcalc(north.shape, 'svg', [north.values])));
    assert.equal(await text('#roof-title'), shape.display_title);
    await shot('02-roof', '#roof-input');
  });

  test('3. added to a new estimate, named, labelled and priced: the server\'s amounts and totals', async () => {
    await page.click('#add');
    await page.waitForFunction(() => document.querySelectorAll('#job-table tbody tr').length === 1);
    assert.equal(await text('#job-message'), '1 番として追加しました。');
    await whenSaved(page);
    assert.equal(await text('#estimate-title'), '見積：新しい見積');
    assert.deepEqual(await listedNames(), ['新しい見積']);

    await enterRoof(page, south);
    await page.click('#add');
    await page.waitForFunction(() => document.querySelectorAll('#job-table tbody tr').length === 2);
    assert.equal(await text('#job-message'), '2 番として追加しました。');
    for (const [name, value] of Object.entries(particulars)) await retype(page, `#estimate-${name}`, value);
    await page.$eval('#estimate-date', (input) => {
      input.value = '2027-01-15';
      input.dispatchEvent(new Event('input', {bubbles: true}));
    });
    await priceRoof(1, north);
    await priceRoof(2, south);
    await whenSaved(page);
    assert.equal(await text('#save-state'), '保存済み');
    assert.equal(await text('#estimate-title'), `見積：${particulars.name}`);

    // Each amount from ROOFCALC's printed area, worked by hand; the totals from them.
    const roofs = [north, south].map((r) => ({...r, area: areaOf(r.shape, r.values)}));
    const amounts = roofs.map((r) => amountOf(r.area, r.count, r.unit_price));
    assert.deepEqual((await roofRows()).map((r) => [r[1], r[4], r[5], r[6], r[7]]),
                     roofs.map((r, i) => [r.label, `${r.area} m²`, String(r.count), String(r.unit_price), yen(amounts[i])]));
    assert.deepEqual(await shownTotals(page), totalsText(totalsOf(amounts[0] + amounts[1], 10)));
    await shot('03-estimate', '#estimate');
  });

  test('4. what the page says of a value it does not take, and of a count it cannot save', async () => {
    // A cone too flat for the dialog, and a radius typed with a thousands' comma.
    await page.click('input[name="shape"][value="CONEFULL"]');
    await page.waitForFunction(() => document.querySelectorAll('#fields input').length === 3);
    await retype(page, '#value-0', '3,000');
    await retype(page, '#value-1', '1200');
    await retype(page, '#value-2', '90');
    const misread = '3,000 は 3 と読まれます。桁区切りは付けずに 3000 と入力してください。';
    await page.waitForFunction((m) => document.querySelector('#message-0').textContent === m, {polling: 100}, misread);
    assert.equal(await page.$eval('#value-0', (e) => e.getAttribute('aria-invalid')), 'true');
    await retype(page, '#value-0', '3000');
    await retype(page, '#value-1', '300');
    const tooLow = '円錐高さ H は円錐半径 R の 1/10 より大きくしてください。';
    await page.waitForFunction((m) => document.querySelector('#message-1').textContent === m &&
        document.querySelector('#message-0').textContent === '', {polling: 100}, tooLow);
    assert.equal(await page.$eval('#value-1', (e) => e.getAttribute('aria-invalid')), 'true');
    assert.equal(await page.$eval('#add', (e) => e.getAttribute('aria-disabled')), 'true');
    await page.click('#add');
    await page.waitForFunction(() => document.querySelector('#job-message').textContent.startsWith('計算できない'));
    assert.equal(await text('#job-message'), '計算できない値があるため、見積に追加できません。');
    assert.equal((await roofRows()).length, 2);
    await shot('04-refused', '#roof-input');

    // A count that is no whole number is refused at its field, and nothing is sent.
    await retype(page, '#job-table tbody tr:nth-child(1) .count', '1.5');
    await page.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'failed');
    assert.equal(await text('#save-state'), '保存できません：1 番：数量は 1 から 1,000,000 までの整数で入力してください。');
    assert.equal(await page.$eval('#job-table tbody tr:nth-child(1) .count', (e) => e.getAttribute('aria-invalid')), 'true');
    await shot('05-not-saved', '#estimate');
    await retype(page, '#job-table tbody tr:nth-child(1) .count', String(north.count));
    await whenSaved(page);
  });

  test('5. a second estimate, the list of both, and the search', async () => {
    await page.click('#new-estimate');
    await page.waitForFunction(() => document.activeElement?.id === 'estimate-name' &&
        document.querySelector('#estimate-title').textContent === '見積：新しい見積');
    await page.keyboard.type('佐藤ビル 改修');
    await retype(page, '#estimate-client', '佐藤建設');
    await retype(page, '#estimate-site', '川崎市中原区');
    await whenSaved(page);
    await listShows(['佐藤ビル 改修', particulars.name]);
    await retype(page, '#search', '山田');
    await listShows([particulars.name]);
    await shot('06-list');
    // Opened again from the list, as it was saved.
    await listButton(page, '開く', particulars.name);
    await page.waitForFunction((n) => document.querySelector('#estimate-name').value === n, {}, particulars.name);
    assert.equal(await page.$eval('#estimate-client', (e) => e.value), particulars.client);
    assert.equal((await roofRows()).length, 2);
    await retype(page, '#search', '');
    await listShows(['佐藤ビル 改修', particulars.name]);
    assert.deepEqual(dialogs, []);
  });

  test('6. printed: the quote first, then each roof with its report and drawing', async () => {
    await page.waitForFunction(() => document.querySelectorAll('#print-pages .print-roof').length === 2 &&
        document.querySelector('#print-pages .print-quote td') !== null);
    await page.select('#print-content', 'all');
    await page.emulateMediaType('print');
    try {
      const quote = await page.$eval('#print-pages .print-quote', (q) => {
        const pairsOf = (list) => [...list.querySelectorAll('div')].map((d) => [d.querySelector('dt').textContent,
                                                                             d.querySelector('dd').textContent]);
        return {
          title: q.querySelector('h1').textContent,
          addressee: q.querySelector('.quote-addressee').textContent,
          particulars: [...pairsOf(q.querySelector('.quote-ids')), ...pairsOf(q.querySelector('.quote-subject')),
                        ...pairsOf(q.querySelector('.quote-terms'))],
          rows: [...q.querySelectorAll('.quote-table tbody tr:not(.trim-line)')].map((r) => [...r.cells].map((c) => c.textContent)),
          totals: [...q.querySelectorAll('.quote-totals tr')].map((r) => [r.cells[0].textContent, r.cells[1].textContent]),
          shown: q.getBoundingClientRect().height > 0,
        };
      });
      assert.equal(quote.title, '御見積書');
      assert.ok(quote.shown, 'the quote is not laid out on paper');
      assert.equal(quote.addressee, `${particulars.client} 御中`);
      const number = await page.$eval('#estimate-quote-number', (e) => e.value);
      // Thirty days from the day the estimate was made, before its date was typed.
      const [year, month, day] = (await page.$eval('#estimate-valid-until', (e) => e.value)).split('-').map(Number);
      assert.deepEqual(quote.particulars, [['見積番号', number], ['日付', '2027年1月15日'], ['件名', particulars.name],
                                           ['現場', particulars.site], ['有効期限', `${year}年${month}月${day}日`],
                                           ['備考', particulars.notes]]);
      const areas = [north, south].map((r) => areaOf(r.shape, r.values));
      const amounts = [north, south].map((r, i) => amountOf(areas[i], r.count, r.unit_price));
      assert.deepEqual(quote.rows, [north, south].map((r, i) => {
        const shape = catalogue.get(r.shape);
        const area = (Math.round(Number(areas[i]) * 1000) * r.count / 1000).toFixed(3);
        return [`${r.label} ${shape.display_title}${r.count > 1 ? ` ×${r.count}` : ''}`, area, 'm²', yen(r.unit_price), yen(amounts[i])];
      }));
      const {subtotal, tax, total} = totalsOf(amounts[0] + amounts[1], 10);
      assert.deepEqual(quote.totals, [['小計', yen(subtotal)], ['消費税（10%）', yen(tax)], ['合計', yen(total)]]);
      assert.equal(await page.$eval('main', (m) => getComputedStyle(m).display), 'none');
      await (await page.$('#print-pages .print-quote')).screenshot({path: join(guideShots, '07-print-quote.png')});

      const roof = await page.$eval('#print-pages .print-roof', (r) => ({
        title: r.querySelector('h2').textContent, report: r.querySelector('.report').textContent,
        drawn: r.querySelectorAll('.drawing svg text').length,
      }));
      assert.equal(roof.title, `1. ${north.label} ${catalogue.get('CONEFULL').display_title}`);
      assert.equal(roof.report, printedLines(roofcalc(north.shape, 'report', [north.values])).join('\n'));
      assert.equal(roof.drawn, svgTexts(roofcalc(north.shape, 'svg', [north.values])).length);
      await (await page.$('#print-pages .print-roof')).screenshot({path: join(guideShots, '08-print-roof.png')});
    } finally {
      await page.emulateMediaType(null);
      await page.select('#print-content', 'quote');
    }
  });

  test('7. the downloads: the estimate as csv and workbook, its roofs as ROOFCALC\'s csv', async () => {
    const csv = await downloaded('#export-csv');
    assert.equal(csv.name, `${particulars.name}.csv`);
    const lines = csv.bytes.toString('utf8').split('\r\n');
    assert.equal(lines[0], `\ufeff見積,${particulars.name}`);
    const total = totalsOf([north, south].reduce((sum, r) => sum + amountOf(areaOf(r.shape, r.values), r.count, r.unit_price), 0), 10).total;
    assert.ok(lines.includes(`合計,,,,,,,${total}`), lines.join('\n'));

    const xlsx = await downloaded('#export-xlsx');
    assert.equal(xlsx.name, `${particulars.name}.xlsx`);
    assert.deepEqual([...xlsx.bytes.subarray(0, 4)], [0x50, 0x4b, 0x03, 0x04]);

    const roofs = await downloaded('#download');
    assert.equal(roofs.name, 'roofs.csv');
    // In the menu's order: the cone's shape before the truncated cone's.
    assert.equal(roofs.bytes.toString('utf8'),
                 roofcalc(north.shape, 'csv', [north.values]) + roofcalc(south.shape, 'csv', [south.values]));
  });
});
