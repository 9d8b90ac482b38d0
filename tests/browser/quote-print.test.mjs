// The quote as the office prints it, through ROOFWEB's page in Debian's chromium: the issuer's
// settings and seal set in their dialog, the quote's own fields, each of the three print choices
// printed to PDF and read back, a quote long enough to run over pages, the dates in 和暦, and the
// PDF's name.
import assert from 'node:assert/strict';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {api, openId, pdfToolsMissing, retype, run, shotDir, whenSaved, yen, openApp} from './harness.mjs';

let server, browser, page;
const folder = mkdtempSync(join(tmpdir(), 'roofweb-quote-'));

const office = {company: '山田板金工業株式会社', address: '神奈川県横浜市中区1-2-3', tel: '045-000-0000',
                fax: '045-000-0001', person: '山田 太郎'};
// The estimate's lines: a heading, two roofs (one without its crown), charges and a discount.
const lines = [
  {kind: 'heading', label: '屋根工事'},
  {shape: 'CONEFULL', values: ['3000', '1200', '90'], label: '北棟', count: 2, unit_price: 3500},
  {shape: 'CAPFULL', values: ['5000', '1000', '0.05', '90'], label: '南棟', count: 1, unit_price: 4000, crown: false},
  {kind: 'heading', label: '仮設工事'},
  {kind: 'item', label: '足場', quantity: '120.5', unit: 'm²', unit_price: 800},
  {kind: 'item', label: '値引き', quantity: '1', unit: '式', unit_price: -5000},
];
const particulars = {name: '山田邸 屋根', client: '山田工務店', site: '横浜市中区', date: '2027-01-02', valid_until: '2027-02-01',
                     payment_terms: '月末締め翌月末払い', construction_period: '着工後 約10日', notes: '足場は別途',
                     trim_prices: {eaves: 1200, verge: 900}};

// A PNG of 2 × 2 pixels, and the start of a JPEG.
const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGM4oKDwH4QZYAwARnQH/dRTZaEAAAAASUVORK5CYII=',
                        'base64');
const jpeg = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01]);

before(async () => {
  ({server, browser, page} = await openApp());
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const text = (selector) => page.$eval(selector, (e) => e.textContent);
const squeeze = (s) => s.replace(/\s+/g, ' ').trim();

// Opens the estimate by its link, and waits for its print to be made from it as saved.
async function openEstimate(estimate) {
  await page.goto('about:blank');
  await page.goto(`${server.url}#estimate-${estimate.id}`, {waitUntil: 'networkidle0'});
  await page.waitForFunction((n) => document.querySelector('#print-pages .quote-ids')?.textContent.includes(n),
                             {polling: 100}, estimate.quote_number);
}

async function createEstimate(fields) {
  const [status, estimate] = await api(server, 'POST', 'api/estimates', fields);
  assert.equal(status, 201, JSON.stringify(estimate));
  return estimate;
}

// The page printed to PDF as chosen ('quote', 'all' or 'sheets'): the text of each page, its lines
// squeezed, and the file.
async function printed(choice, name) {
  await page.select('#print-content', choice);
  const pdf = join(folder, `${name}.pdf`);
  await page.pdf({path: pdf, format: 'A4', preferCSSPageSize: true});
  const pages = run('pdftotext', ['-layout', pdf, '-']).split('\f').slice(0, -1);
  return {pdf, pages: pages.map((p) => p.split('\n').map(squeeze).filter(Boolean))};
}

// Each page's number at its foot, as "n / N".
function assertNumbered(pages) {
  pages.forEach((lines, i) => {
    assert.equal(lines.at(-1).replace(/ /g, ''), `${i + 1}/${pages.length}`, `page ${i + 1}'s foot: ${lines.at(-1)}`);
  });
}

describe('the issuer\'s settings', () => {
  test('are saved from their dialog, the registration number typed in full-width taken, a wrong one told at the field',
       async () => {
    await page.click('#office-open');
    await page.waitForSelector('#office[open]');
    for (const [name, value] of Object.entries(office)) await retype(page, `#office-${name}`, value);
    // A check digit that the corporate number does not give: refused, and said at the field.
    await retype(page, '#office-registration', 'T7000012050003');
    await page.click('#office-save');
    await page.waitForFunction(() => document.querySelector('#office-registration-message').textContent !== '');
    assert.equal(await text('#office-registration-message'),
                 '登録番号の検査数字（T の次の数字）が合いません。法人番号からは 6 になります。');
    assert.equal(await page.$eval('#office-registration', (e) => e.getAttribute('aria-invalid')), 'true');
    assert.equal((await api(server, 'GET', 'api/office'))[1].company, '', 'saved although refused');
    // Full-width digits and a lower-case t, as a Japanese keyboard may type them.
    await retype(page, '#office-registration', 'ｔ７００００１２０５０００２');
    await page.click('#office-save');
    await page.waitForFunction(() => document.querySelector('#office-message').textContent === '発行者の設定を保存しました。', {polling: 100});
    const [, saved] = await api(server, 'GET', 'api/office');
    assert.deepEqual(saved, {...office, registration: 'T7000012050002', date_style: 'western', seal: false});
    assert.equal(await text('#office-registration-message'), '');
  });

  test('take a PNG seal, shown in the dialog, and refuse a JPEG or a file over 512 KB in Japanese', async () => {
    const cases = [
      ['seal.jpg', jpeg, '社印は PNG 形式の画像を選んでください。'],
      // A JPEG named as a PNG: the server reads its bytes.
      ['photo.png', jpeg, '社印は PNG 形式の画像を選んでください。'],
      ['large.png', Buffer.concat([png, Buffer.alloc(524288)]), '社印の画像が大きすぎます（512 KB まで）。'],
    ];
    const input = await page.$('#office-seal');
    for (const [name, bytes, message] of cases) {
      const file = join(folder, name);
      writeFileSync(file, bytes);
      await input.uploadFile(file);
      await page.waitForFunction((m) => document.querySelector('#office-seal-message').textContent === m, {polling: 100}, message);
      assert.equal((await api(server, 'GET', 'api/office'))[1].seal, false, `${name} was taken`);
    }
    const file = join(folder, 'seal.png');
    writeFileSync(file, png);
    await input.uploadFile(file);
    await page.waitForFunction(() => document.querySelector('#office-seal-message').textContent === '社印を登録しました。');
    await page.waitForFunction(() => document.querySelector('#office-seal-preview').naturalWidth === 2, {polling: 100});
    assert.equal((await api(server, 'GET', 'api/office'))[1].seal, true);
    await page.screenshot({path: join(shotDir, 'office-dialog.png')});
    await page.click('#office-close');
  });
});

describe('the quote\'s own fields', () => {
  // Roofs alone: the page edits them, and saves every change.
  let estimate;

  before(async () => {
    estimate = await createEstimate({...particulars, name: '山田邸 離れ', rows: lines.filter((l) => l.shape)});
    await openEstimate(estimate);
  });

  test('shows its number and its own fields in the particulars, typed ones saved and printed', async () => {
    assert.match(estimate.quote_number, /^2027-\d{4}$/);
    assert.equal(await page.$eval('#estimate-quote-number', (e) => e.value), estimate.quote_number);
    assert.equal(await page.$eval('#estimate-quote-number', (e) => e.readOnly), true);
    for (const [id, name] of [['valid-until', 'valid_until'], ['payment-terms', 'payment_terms'],
                              ['construction-period', 'construction_period']]) {
      assert.equal(await page.$eval(`#estimate-${id}`, (e) => e.value), particulars[name], name);
    }
    await page.select('#estimate-honorific', '様');
    await retype(page, '#estimate-construction-period', '着工後 約2週間');
    await whenSaved(page);
    await page.waitForFunction(() => document.querySelector('#print-pages .quote-addressee').textContent === '山田工務店 様',
                               {polling: 100});
    const [, stored] = await api(server, 'GET', `api/estimates/${estimate.id}`);
    assert.equal(stored.honorific, '様');
    assert.equal(stored.construction_period, '着工後 約2週間');
    assert.equal(stored.quote_number, estimate.quote_number, 'a save changed the number');
  });

  test('are kept by a copy, which gets a number of its own', async () => {
    await page.click('#estimate-list button[aria-label="「山田邸 離れ」を複製"]');
    await page.waitForFunction(() => document.querySelector('#estimate-name').value === '山田邸 離れ のコピー', {polling: 100});
    const [, copy] = await api(server, 'GET', `api/estimates/${await openId(page)}`);
    for (const name of ['honorific', 'valid_until', 'payment_terms', 'construction_period']) {
      assert.equal(copy[name], {...particulars, honorific: '様', construction_period: '着工後 約2週間'}[name], name);
    }
    assert.notEqual(copy.quote_number, estimate.quote_number);
    assert.equal(await page.$eval('#estimate-quote-number', (e) => e.value), copy.quote_number);
  });
});

describe('the quote', () => {
  let estimate;

  before(async () => {
    estimate = await createEstimate({...particulars, rows: lines});
    await openEstimate(estimate);
  });

  test('is listed and found by its number', async () => {
    const listedNumber = (name) => page.$$eval('#estimate-list tbody tr', (rows, n) =>
      rows.find((r) => r.cells[0].textContent === n)?.cells[5].textContent, name);
    assert.equal(await listedNumber(particulars.name), estimate.quote_number);
    const other = await createEstimate({name: '別の見積', date: '2027-03-04'});
    await retype(page, '#search', estimate.quote_number.slice(-4));
    await page.waitForFunction((n) => [...document.querySelectorAll('#estimate-list tbody tr')].map((r) => r.cells[0].textContent)
        .join() === n, {polling: 100}, particulars.name);
    await retype(page, '#search', other.quote_number);
    await page.waitForFunction(() => [...document.querySelectorAll('#estimate-list tbody tr')].map((r) => r.cells[0].textContent)
        .join() === '別の見積', {polling: 100});
    await retype(page, '#search', '');
  });

  test('prints as chosen: the quote alone, with the office\'s sheets, or the sheets alone', {skip: pdfToolsMissing},
       async () => {
    await page.waitForFunction(() => document.querySelector('#print-pages .seal')?.complete, {polling: 100});
    const seal = await page.$eval('#print-pages .seal', (s) => s.naturalWidth);
    assert.ok(seal > 0, 'the seal is not loaded');
    const roofs = estimate.rows.filter((r) => r.kind === 'roof');
    const [cone, cap] = roofs;
    const quoteLines = [
      '御見積書', `見積番号 ${estimate.quote_number}`, '日付 2027年1月2日', '山田工務店 御中',
      `御見積金額 ¥${yen(estimate.total)}（税込）`, office.company, `TEL ${office.tel} FAX ${office.fax}`,
      `担当者 ${office.person}`, '登録番号 T7000012050002', '品名 数量 単位 単価 金額', '屋根工事',
      // 数量 over both roofs; the cone is 7.613 m² a roof.
      `北棟 円錐屋根（完全円錐） ×2 15.226 m² 3,500 ${yen(cone.amount)}`,
      `南棟 ドーム屋根（半球面形）（頂部を除く） ${cap.quantity} m² 4,000 ${yen(cap.amount)}`,
      '仮設工事', '足場 120.5 m² 800 96,400', '値引き 1 式 -5,000 -5,000',
      ...estimate.trims.filter((t) => Number(t.length) > 0 && t.unit_price > 0).map((t) =>
        `${{eaves: '軒先', ridge: '棟', verge: 'ケラバ'}[t.kind]}（役物） ${t.length} m ${yen(t.unit_price)} ${yen(t.amount)}`),
      `小計 ${yen(estimate.subtotal)}`, `消費税（10%） ${yen(estimate.tax)}`, `合計 ${yen(estimate.total)}`,
      '有効期限 2027年2月1日', '支払条件 月末締め翌月末払い', '工期 着工後 約10日', '備考 足場は別途',
    ];
    // The order list, then a sheet a roof, titled by its line's number.
    const sheetMarks = ['発注リスト', ...estimate.rows.flatMap((r, i) => (r.kind === 'roof' ? [`${i + 1}. ${r.label}`] : []))];
    for (const [choice, quote, sheets] of [['quote', true, false], ['all', true, true], ['sheets', false, true]]) {
      const {pdf, pages} = await printed(choice, `quote-${choice}`);
      assertNumbered(pages);
      const all = pages.flat();
      for (const line of quoteLines) {
        // The issuer's lines stand beside the client's: a line of the text may hold one of each.
        assert.equal(all.some((l) => l.includes(line) || l.replace(/ /g, '') === line.replace(/ /g, '')), quote,
                     `${choice}: ${line}\n${all.join('\n')}`);
      }
      for (const mark of sheetMarks) {
        assert.equal(all.some((l) => l.startsWith(mark)), sheets, `${choice}: ${mark}\n${all.join('\n')}`);
      }
      // Each sheet on a page of its own, after the quote's one page; none left blank.
      assert.equal(pages.length, (quote ? 1 : 0) + (sheets ? 3 : 0), `${choice}: ${pages.length} pages`);
      assert.ok(pages.every((p) => p.length > 1), `${choice}: a blank page`);
      run('pdftoppm', ['-png', '-r', '60', pdf, join(shotDir, `quote-${choice}`)]);
    }
    await page.select('#print-content', 'quote');
  });

  test('is saved as a PDF named by its number and client, the page\'s title and choice put back', async () => {
    await page.select('#print-content', 'sheets');
    const title = await page.title();
    await page.evaluate(() => {
      window.printedAs = [];
      window.print = () => window.printedAs.push([document.title, document.querySelector('#print-pages').dataset.content]);
    });
    await page.click('#save-pdf');
    await page.waitForFunction(() => window.printedAs.length === 1, {polling: 100});
    assert.deepEqual(await page.evaluate(() => window.printedAs), [[`見積書_${estimate.quote_number}_山田工務店`, 'quote']]);
    assert.equal(await page.title(), title);
    assert.equal(await page.$eval('#print-pages', (p) => p.dataset.content), 'sheets');
    await page.select('#print-content', 'quote');
  });
});

describe('a long quote', () => {
  test('runs over pages, its header on each, numbered at the foot', {skip: pdfToolsMissing}, async () => {
    const items = Array.from({length: 60}, (_, i) => ({kind: 'item', label: `部材 ${i + 1}`, quantity: String(i + 1),
                                                     unit: '本', unit_price: 100}));
    const estimate = await createEstimate({name: '長い見積', client: '佐藤建設', date: '2027-05-06', rows: items});
    await openEstimate(estimate);
    const {pdf, pages} = await printed('quote', 'long');
    assert.ok(pages.length >= 2, `${pages.length} page(s) for 60 lines`);
    assertNumbered(pages);
    // Every page that the table runs onto starts it with its header.
    for (const [i, lines] of pages.entries()) {
      const first = lines.findIndex((l) => l.startsWith('部材 '));
      if (first < 0) continue;
      assert.equal(lines[first - 1].replace(/ /g, ''), '品名数量単位単価金額', `page ${i + 1} has no header:\n${lines.join('\n')}`);
    }
    assert.ok(pages.filter((lines) => lines.some((l) => l.startsWith('部材 '))).length >= 2, 'the table is on one page');
    // Every line once, in order, and the totals once at the end.
    const all = pages.flat();
    const found = items.map((item) => all.findIndex((l) => l === `${item.label} ${item.quantity} 本 100 ${yen(Number(item.quantity) * 100)}`));
    assert.ok(found.every((at, i) => at > (found[i - 1] ?? -1)), `lines out of order or missing: ${found}`);
    assert.equal(all.filter((l) => l.startsWith('合計 ')).length, 1);
    assert.ok(pages.at(-1).includes(`合計 ${yen(estimate.total)}`), pages.at(-1).join('\n'));
    run('pdftoppm', ['-png', '-r', '60', pdf, join(shotDir, 'quote-long')]);
  });
});

describe('dates', () => {
  test('in 和暦 by the office\'s date style, 令和元年 its first year and 平成 before it', async () => {
    const dates = await page.evaluate(async () => {
      const {dateText} = await import('./dates.js');
      return ['2027-01-02', '2019-05-01', '2019-04-30', '2020-01-01', '1989-01-08', '1989-01-07', '2027-13-40x']
        .map((d) => [dateText(d, 'japanese'), dateText(d, 'western')]);
    });
    assert.deepEqual(dates, [['令和9年1月2日', '2027年1月2日'], ['令和元年5月1日', '2019年5月1日'], ['平成31年4月30日', '2019年4月30日'],
                             ['令和2年1月1日', '2020年1月1日'], ['平成元年1月8日', '1989年1月8日'], ['昭和64年1月7日', '1989年1月7日'],
                             ['2027-13-40x', '2027-13-40x']]);
  });

  test('printed in 和暦 once the dialog chooses it', {skip: pdfToolsMissing}, async () => {
    const estimate = await createEstimate({name: '和暦の見積', client: '田中様', date: '2027-01-02', valid_until: '2019-05-01'});
    await openEstimate(estimate);
    await page.click('#office-open');
    await page.click('input[name="date_style"][value="japanese"]');
    await page.click('#office-save');
    await page.waitForFunction(() => document.querySelector('#office-message').textContent === '発行者の設定を保存しました。');
    await page.click('#office-close');
    await page.waitForFunction(() => document.querySelector('#print-pages .quote-ids').textContent.includes('令和'), {polling: 100});
    const all = (await printed('quote', 'japanese')).pages.flat();
    for (const line of ['日付 令和9年1月2日', '有効期限 令和元年5月1日']) assert.ok(all.includes(line), `${line}\n${all.join('\n')}`);
    assert.equal((await api(server, 'GET', 'api/office'))[1].date_style, 'japanese');
  });
});
