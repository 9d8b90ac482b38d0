// ROOFWEB's page in Debian's chromium: each shape filled from a worked example and checked against
// ROOFCALC, its refusals in Japanese, the estimate with its priced roofs and totals, saved in the
// server, its csv and input file, the keyboard, a narrow and a zoomed window, and the printed
// quote and roofs.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {angles, computationFaults, endingDialog, misread, shapes} from './cases.mjs';
import {amountOf, api, columnsOf, openId, pdfToolsMissing, printedLines, retype, roofcalc, run, shotDir, shownTotals,
        startBrowser, startServer, svgTexts, takeAttention, totalsOf, totalsText, whenSaved, yen} from './harness.mjs';

let server, browser, page, catalogue;
let addedAmount = 0;  // the amounts of the roofs added to the estimate, worked from ROOFCALC's areas
const foreignRequests = [];
const failedRequests = [];  // the page's requests that failed or were answered with an error
const iconAnswers = [];     // the answers to the page's requests for its icon

async function openPage(viewport = {width: 1280, height: 900}) {
  const p = await browser.browser.newPage();
  await takeAttention(p);  // shown and focused, whatever the browser fires as others open
  await p.setViewport(viewport);
  p.on('request', (request) => {
    if (!request.url().startsWith(server.url) && !request.url().startsWith('blob:') &&
        !request.url().startsWith('data:')) foreignRequests.push(request.url());
  });
  p.on('requestfailed', (request) => failedRequests.push(`${request.url()}: ${request.failure()?.errorText}`));
  p.on('response', (response) => {
    if (response.status() >= 400) failedRequests.push(`${response.url()}: HTTP ${response.status()}`);
    if (response.url() === `${server.url}icon.svg`) {
      iconAnswers.push({status: response.status(), type: response.headers()['content-type']});
    }
  });
  // What the page's policy refuses (a style sheet or a script inside a drawing, say), as it happens.
  await p.evaluateOnNewDocument(() => {
    window.refusedByPolicy = [];
    document.addEventListener('securitypolicyviolation', (e) => window.refusedByPolicy.push(e.violatedDirective));
  });
  await p.goto(server.url, {waitUntil: 'networkidle0'});
  await p.waitForSelector('#fields input');
  return p;
}

async function chooseShape(name) {
  await page.click(`input[name="shape"][value="${name}"]`);
  await page.waitForFunction(
      (n) => document.querySelector('#fields input') && document.querySelectorAll('#fields input').length ===
          n, {}, catalogue.get(name).columns.filter((c) => c.kind === 'input').length);
}

// Types the values into the form, one field after the other, and waits for the report to settle.
async function typeValues(values) {
  for (const [i, value] of values.entries()) {
    await page.click(`#value-${i}`, {clickCount: 3});
    await page.keyboard.press('Backspace');
    await page.type(`#value-${i}`, value);
  }
  await settle();
}

async function settle() {
  await new Promise((r) => setTimeout(r, 250));
  await page.waitForNetworkIdle({idleTime: 100});
}

const text = (selector) => page.$eval(selector, (e) => e.textContent);
const drawnTexts = (selector) => page.$$eval(`${selector} svg text`, (ts) => ts.map((t) => t.textContent));

before(async () => {
  server = await startServer();
  browser = await startBrowser();
  const shapesAnswer = await (await fetch(`${server.url}api/shapes`)).json();
  catalogue = new Map(shapesAnswer.shapes.map((s) => [s.name, s]));
  page = await openPage();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

describe('each shape', () => {
  test('the shapes are named in the menu\'s order as a quote writes them, with no number, blanks or half-width kana', async () => {
    const labels = await page.$$eval('#shapes label', (ls) => ls.map((l) => l.textContent.trim()));
    assert.deepEqual(labels, [
      'ドーム屋根（半球面形）', 'ドーム屋根（球帯形状）', '円錐屋根（完全円錐）', '円錐屋根（円錐台形）',
      'アーチ屋根（完全アーチ）', 'アーチ屋根（球帯アーチ）', 'ドーナツ屋根（山形断面）', 'ドーナツ屋根（アーチ断面）']);
    assert.equal(await page.$eval('html', (h) => h.lang), 'ja');
  });

  for (const shape of shapes) {
    test(`${shape.name}: results, report, refusal and the estimate's totals`, async () => {
      await chooseShape(shape.name);
      const labels = await page.$$eval('#fields label', (ls) => ls.map((l) => l.textContent));
      const inputs = catalogue.get(shape.name).columns.filter((c) => c.kind === 'input');
      assert.deepEqual(labels, inputs.map((c) => c.label));
      await typeValues(shape.typed);

      // The results by their names in the report, printed as the report prints them, each from
      // ROOFCALC for the same row.
      const expected = JSON.parse(roofcalc(shape.name, 'json', [shape.typed]));
      const shown = await page.$$eval('#results tbody tr', (rows) => rows.map(
          (r) => [r.cells[0].textContent, r.cells[1].textContent, r.cells[2].textContent]));
      const results = catalogue.get(shape.name).columns.filter((c) => c.kind !== 'input');
      assert.deepEqual(shown, results.map((c) => [c.name, c.symbol, expected[c.symbol]]));
      const printed = printedLines(roofcalc(shape.name, 'report', [shape.typed])).join('\n').replace(/[ 　]/g, '');
      for (const [name] of shown) assert.ok(printed.includes(name.replace(/\(.*/, '')), `${name} not in the report`);
      // Each result's unit as the report prints it: the first "(...)" after its name and value.
      const escape = (t) => t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
      const units = await page.$$eval('#results tbody tr', (rows) => rows.map((r) => r.cells[3].textContent));
      assert.deepEqual(units, shown.map(([name, , value]) => printed.match(
          new RegExp(`${escape(name.replace(/\(.*/, ''))}[:：]${escape(value)}[^(]*\\(([^)]*)\\)`))?.[1]));

      // The report: ROOFCALC's records, each character at its printer column.
      const report = printedLines(roofcalc(shape.name, 'report', [shape.typed]));
      assert.deepEqual((await text('#report')).split('\n'), report);
      const misplaced = await page.$eval('#report', (pre) => {
        const node = pre.firstChild, range = document.createRange(), wrong = [];
        const x = (i) => (range.setStart(node, i), range.setEnd(node, i + 1), range.getBoundingClientRect());
        let offset = 0;
        for (const line of node.textContent.split('\n')) {
          const chars = [...line];
          let column = 0, unit = 0, at = offset;
          const start = chars.length ? x(at).left : 0;
          for (const ch of chars) {
            const box = x(at);
            const half = ch.codePointAt(0) < 0x80 || (ch.codePointAt(0) >= 0xff61 && ch.codePointAt(0) <= 0xff9f);
            if (half && unit === 0 && ch !== ' ') unit = box.width;
            if (unit && Math.abs(box.left - start - column * unit) > 0.5) wrong.push(`${line}: ${ch} at ${column}`);
            column += half ? 1 : 2;
            at += ch.length;
          }
          offset = at + 1;
        }
        return wrong;
      });
      assert.deepEqual(misplaced, []);
      assert.ok(report.every((l) => [...l].reduce((n, ch) => n + columnsOf(ch), 0) <= 132));
      // The drawing beside the form: ROOFCALC's for the same row, inline, nothing in it named.
      assert.deepEqual(await drawnTexts('#drawing'), svgTexts(roofcalc(shape.name, 'svg', [shape.typed])));
      assert.equal(await page.$$eval('#drawing [id], #drawing script', (e) => e.length), 0);
      assert.deepEqual(await page.evaluate(() => window.refusedByPolicy), []);
      await page.screenshot({path: join(shotDir, `${shape.name}.png`), fullPage: true});

      // A refused value: the message at its field, in Japanese; no results and nothing to add.
      const [index, value, message] = shape.refused;
      const refusedRow = [...shape.typed];
      refusedRow[index] = value;
      await typeValues(refusedRow);
      assert.equal(await text(`#message-${index}`), message);
      assert.equal(await page.$eval(`#value-${index}`, (i) => i.getAttribute('aria-invalid')), 'true');
      assert.equal(await page.$eval('#add', (b) => b.getAttribute('aria-disabled')), 'true');
      assert.equal(await text('#report'), '');
      assert.equal(await page.$$eval('#drawing svg', (e) => e.length), 0);
      assert.match(await text('#drawing .drawing-note'), /図はありません/);
      await page.screenshot({path: join(shotDir, `${shape.name}-refused.png`), fullPage: true});

      // Back to the worked example, added to the estimate and priced: its area as ROOFCALC prints
      // it, its amount and the totals as worked by hand from that area.
      await typeValues(shape.typed);
      const count = await page.$$eval('#job-table tbody tr', (r) => r.length);
      await page.click('#add');
      await page.waitForFunction((n) => document.querySelectorAll('#job-table tbody tr').length === n, {}, count + 1);
      const [roofs, unitPrice] = [count % 3 + 1, 2850 + 175 * count];
      await retype(page, '#job-table tbody tr:last-child .count', String(roofs));
      await retype(page, '#job-table tbody tr:last-child .unit-price', String(unitPrice));
      await whenSaved(page);
      const area = results.filter((c) => c.unit === 'm2').at(-1).symbol;
      const cells = await page.$eval('#job-table tbody tr:last-child', (r) => [...r.cells].map((c) => c.textContent));
      assert.equal(cells[4], `${expected[area]} m²`);
      assert.equal(cells[7], yen(amountOf(expected[area], roofs, unitPrice)));
      addedAmount += amountOf(expected[area], roofs, unitPrice);
      assert.deepEqual(await shownTotals(page), totalsText(totalsOf(addedAmount, 10)));
    });
  }

  for (const c of computationFaults) {
    test(`a computation fault in Japanese: ${c.shape} ${c.typed.join(', ')}`, async () => {
      await chooseShape(c.shape);
      await typeValues(c.typed);
      assert.equal(await text('#row-message'), c.message);
      assert.equal(await page.$eval('#add', (b) => b.getAttribute('aria-disabled')), 'true');
    });
  }

  test('a value that ends the dialog is refused in Japanese, with the report\'s code', async () => {
    await chooseShape('CONEFULL');
    const shown = [];
    for (const [value] of endingDialog) {
      await typeValues([value, '1200', '90']);
      shown.push([value, await text('#message-0')]);
    }
    assert.deepEqual(shown, endingDialog);
  });

  // A keystroke asks the server once for the row's results, report and drawing together: whether
  // the row computes or not.
  test('one request a keystroke', async () => {
    await chooseShape('CONEFULL');
    await typeValues(['3000', '1200', '9']);
    // The computations asked for; the slow look at the estimate open may come at any time.
    const asked = [];
    const count = (request) => {
      const path = new URL(request.url()).pathname;
      if (request.url().startsWith(server.url) && path.startsWith('/api/shapes')) asked.push([request.method(), path]);
    };
    page.on('request', count);
    try {
      for (const [key, computes] of [['0', true], ['x', false]]) {
        asked.length = 0;
        await page.type('#value-2', key);
        await settle();
        assert.deepEqual(asked, [['POST', '/api/shapes/CONEFULL/rows']], `after ${key}`);
        assert.equal(await page.$eval('#drawing', (d) => d.querySelector('svg') !== null), computes, `after ${key}`);
        if (computes) assert.match(await text('#report'), /\S/);
        else assert.equal(await text('#message-2'), '数値ではありません。（F6103）');
      }
    } finally {
      page.off('request', count);
    }
  });

  // Each value as typed, read by the dialog's field rules; a result too wide for its field shown as
  // the report prints it, in its overflow fill.
  for (const [typed, read] of [[['1.2E3', '14+2', '9E1'], ['1200', '1400', '90']],
                               [['1', '1000', '1000'], ['1', '1000', '1000']]]) {
    test(`values typed as ${typed.join(', ')}`, async () => {
      await chooseShape('CONEFULL');
      await typeValues(typed);
      const expected = JSON.parse(roofcalc('CONEFULL', 'json', [read]));
      const shown = await page.$$eval('#results tbody tr td:nth-child(3)', (c) => c.map((e) => e.textContent));
      assert.deepEqual(shown, ['W', 'S', 'D', 'L', 'C', 'AREA'].map((s) => expected[s]));
    });
  }
});

// The takeoff under the results: ROOFCALC --takeoff's figures for the same row and settings, its
// settings asked in the same one request a keystroke, a setting that cannot be read never sent.
describe('the takeoff', () => {
  const vault = ['5000', '1000', '10000', '3000', '0.05'];  // docs/takeoff.md's worked VLTFULL

  // The runs and trims shown, as [name, figures...] rows of text.
  const shownTakeoff = () => page.$$eval('#takeoff tbody tr, #trims tbody tr',
                                         (rs) => rs.map((r) => [...r.cells].map((c) => c.textContent)));

  // What the page shows for ROOFCALC's json row with the takeoff: each run's count, length (mm),
  // material (m², to the hundredth) and waste (%, to the tenth), then the trims in m.
  function expectedTakeoff(options, runs) {
    const row = JSON.parse(roofcalc('VLTFULL', 'json', [vault], ['--takeoff', ...options]));
    return [...runs.map(([run, name]) => [name, String(row[`${run}_count`]), String(row[`${run}_length`]),
                                          row[`${run}_material`].toFixed(2), row[`${run}_waste`].toFixed(1)]),
            ...[['eaves', '軒先'], ['ridge', '棟'], ['verge', 'ケラバ']].map(([t, name]) => [name, row[t].toFixed(2)])];
  }

  async function typeSetting(name, value) {
    await page.click(`#takeoff-${name}`, {clickCount: 3});
    await page.keyboard.press('Backspace');
    if (value) await page.type(`#takeoff-${name}`, value);
    await settle();
  }

  test('a worked roof and its settings show ROOFCALC\'s takeoff', async () => {
    await chooseShape('VLTFULL');
    await typeValues(vault);
    const runs = [['side_1', '第1面'], ['side_2', '第2面']];
    // By the defaults: the program's own work width, shown in the empty field.
    assert.deepEqual(await shownTakeoff(), expectedTakeoff([], runs));
    assert.deepEqual(await shownTakeoff(), [['第1面', '55', '4490', '44.94', '0.3'], ['第2面', '55', '4490', '44.94', '0.3'],
                                            ['軒先', '20.00'], ['棟', '10.00'], ['ケラバ', '17.93']]);
    assert.equal(await page.$eval('#takeoff-work_width', (i) => i.placeholder), '182.000（既定）');

    await page.click('#takeoff-settings summary');
    const asked = [];
    const count = (request) => {
      if (new URL(request.url()).pathname.startsWith('/api/shapes')) asked.push(request.postData());
    };
    page.on('request', count);
    try {
      await typeSetting('work_width', '455');
      await typeSetting('allowance_eaves', '50');
      assert.deepEqual(await shownTakeoff(), expectedTakeoff(['--work-width', '455', '--allowance-eaves', '50'], runs));
      // One request a keystroke, the takeoff's settings in it beside the formats.
      asked.length = 0;
      await page.type('#takeoff-length_step', '1');
      await settle();
      assert.equal(asked.length, 1);
      assert.deepEqual(JSON.parse(asked[0]).takeoff, {work_width: 455, allowance_eaves: 50, length_step: 1});
      assert.deepEqual(await shownTakeoff(),
                       expectedTakeoff(['--work-width', '455', '--allowance-eaves', '50', '--length-step', '1'], runs));

      // A setting that cannot be read is marked and not sent; the takeoff waits for it.
      for (const typed of ['0', '4x', '1000000.5']) {
        asked.length = 0;
        await typeSetting('work_width', typed);
        assert.equal(await page.$eval('#takeoff-work_width', (i) => i.getAttribute('aria-invalid')), 'true');
        assert.match(await text('#takeoff-work_width-message'), /\S/);
        assert.deepEqual(await shownTakeoff(), []);
        assert.equal(await text('#takeoff-message'), '拾いの設定を直すと表示します。');
        assert.ok(asked.every((body) => !('work_width' in JSON.parse(body).takeoff)), asked.join('\n'));
      }
    } finally {
      page.off('request', count);
    }
    // Emptied, each setting is its default again.
    for (const name of ['work_width', 'allowance_eaves', 'length_step']) await typeSetting(name, '');
    assert.deepEqual(await shownTakeoff(), expectedTakeoff([], runs));
    await page.click('#takeoff-settings summary');
  });
});

describe('values that mean something else', () => {
  // The row as the server reads it, the fields of the dialog's rules.
  async function serverRow(shape, values) {
    const response = await fetch(`${server.url}api/shapes/${shape}/rows`, {
      method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify({rows: [values]})});
    return (await response.json()).rows[0];
  }
  const fieldStates = () => page.$$eval('#fields .field', (fields) => fields.map((f) => ({
    message: f.querySelector('.message').textContent, invalid: f.querySelector('input').getAttribute('aria-invalid'),
    color: getComputedStyle(f.querySelector('.message')).color})));
  const refusalColor = 'rgb(176, 0, 32)';

  for (const c of misread) {
    test(`${c.shape} ${c.typed.join(', ')}`, async () => {
      await chooseShape(c.shape);
      await typeValues(c.typed);
      const fields = await fieldStates();
      assert.deepEqual(fields.map((f) => f.message), c.typed.map((_, i) => c.refused[i] ?? ''));
      assert.deepEqual(fields.map((f) => f.invalid), c.typed.map((_, i) => (c.refused[i] ? 'true' : null)));
      const refused = Object.keys(c.refused).length > 0;
      assert.equal(await page.$eval('#add', (b) => b.getAttribute('aria-disabled')), String(refused));
      if (refused) {
        assert.equal(await page.$$eval('#results tbody tr', (r) => r.length), 0);
        assert.equal(await text('#report'), '');
        await page.screenshot({path: join(shotDir, `misread-${c.shape}.png`), fullPage: true});
      } else {
        assert.deepEqual((await text('#report')).split('\n'),
                         printedLines(roofcalc(c.shape, 'report', [c.typed.map((v) => v.trim())])));
      }
      // What each message says the value reads as is what the server (and ROOFCALC) reads: the
      // value alone in the worked example's row.
      const example = shapes.find((s) => s.name === c.shape).typed;
      for (const [index, message] of Object.entries(c.refused)) {
        // Debian's node 18 has no Array.prototype.with.
        const values = example.map((value, i) => (i === Number(index) ? c.typed[index] : value));
        const row = await serverRow(c.shape, values);
        const symbol = catalogue.get(c.shape).columns.filter((col) => col.kind === 'input')[index].symbol;
        const read = row.error === `${symbol} must be greater than 0` ? 0 : row[`${symbol}_value`];
        assert.equal(read, Number(message.match(/ は (\S+) と読まれます/)[1]), `${c.typed[index]}: ${JSON.stringify(row)}`);
      }
    });
  }

  for (const c of angles) {
    test(`${c.shape}: an angle of ${c.typed.at(-1)}`, async () => {
      await chooseShape(c.shape);
      await typeValues(c.typed);
      // The field of the circumferential angle, by the dialog's prompt.
      const labels = await page.$$eval('#fields label', (ls) => ls.map((l) => l.textContent));
      const index = labels.indexOf('円周方向角度(度)');
      const fields = await fieldStates();
      assert.deepEqual(fields.map((f) => f.message), c.typed.map((_, i) => (i === index ? c.warning : '')));
      assert.ok(fields.every((f) => f.invalid === null));
      if (c.warning) assert.notEqual(fields[index].color, refusalColor, 'a warning looks like a refusal');
      // Computed all the same: ROOFCALC's results and report, and it can be added to the job.
      const expected = JSON.parse(roofcalc(c.shape, 'json', [c.typed]));
      const shown = await page.$$eval('#results tbody tr td:nth-child(3)', (cells) => cells.map((e) => e.textContent));
      const results = catalogue.get(c.shape).columns.filter((col) => col.kind !== 'input');
      assert.deepEqual(shown, results.map((col) => expected[col.symbol]));
      assert.deepEqual((await text('#report')).split('\n'), printedLines(roofcalc(c.shape, 'report', [c.typed])));
      assert.equal(await page.$eval('#add', (b) => b.getAttribute('aria-disabled')), 'false');
      if (c.warning) await page.screenshot({path: join(shotDir, `angle-${c.shape}.png`), fullPage: true});
    });
  }

  test('a value refused is taken once it is typed plainly', async () => {
    await chooseShape('CONEFULL');
    await typeValues(['3,000', '1200', '720']);
    assert.match(await text('#message-0'), /3,000 は 3 と読まれます/);
    assert.equal(await text('#message-2'), '', 'an angle warned of while the row is refused');
    await typeValues(['3000', '1200', '90']);
    assert.deepEqual((await fieldStates()).map((f) => [f.message, f.invalid]), [['', null], ['', null], ['', null]]);
    assert.deepEqual((await text('#report')).split('\n'), printedLines(roofcalc('CONEFULL', 'report', [['3000', '1200', '90']])));
  });
});

describe('the estimate', () => {
  const rows = () => page.$$eval('#job-table tbody tr', (r) => r.map((e) => [...e.cells].slice(0, 8).map(
      (c) => c.querySelector('input')?.value ?? c.textContent)));
  const stored = async () => (await api(server, 'GET', `api/estimates/${await openId(page)}`))[1];

  test('is saved in the server as it is edited: changed, removed, reopened after a reload', async () => {
    assert.equal((await rows()).length, shapes.length);
    // Its particulars, each saved as typed.
    const particulars = {name: '山田邸 屋根', client: '山田工務店', site: '横浜市港北区', notes: '足場別途'};
    for (const [name, value] of Object.entries(particulars)) await retype(page, `#estimate-${name}`, value);
    await page.$eval('#estimate-date', (input) => {
      input.value = '2027-01-15';
      input.dispatchEvent(new Event('input', {bubbles: true}));
    });
    // Edit the third roof (CONEFULL): its values in the form, then changed; its label given.
    await page.click('#job-table tbody tr:nth-child(3) button[aria-label="3 番を編集"]');
    await page.waitForFunction(() => document.querySelector('#value-0')?.value === '3000');
    await typeValues(['1500', '600', '360']);
    await page.click('#add');
    await page.waitForFunction(() => document.querySelector('#job-table tbody tr:nth-child(3)').cells[3].textContent
        === 'R=1500, H=600, A=360');
    await retype(page, '#job-table tbody tr:nth-child(3) .label', '北棟');
    // Remove the first.
    await page.click('#job-table tbody tr:nth-child(1) button[aria-label="1 番を削除"]');
    await page.waitForFunction((n) => document.querySelectorAll('#job-table tbody tr').length === n, {}, shapes.length - 1);
    await whenSaved(page);
    assert.equal(await text('#save-state'), '保存済み');
    const kept = await rows();
    const totals = await shownTotals(page);
    // What the server keeps is what the page shows, its figures from ROOFCALC's areas.
    const estimate = await stored();
    assert.deepEqual({name: estimate.name, client: estimate.client, site: estimate.site, notes: estimate.notes,
                      date: estimate.date}, {...particulars, date: '2027-01-15'});
    assert.deepEqual(estimate.rows.map((r) => r.label), ['', '北棟', ...Array(shapes.length - 3).fill('')]);
    assert.deepEqual(kept.map((r) => r[4]), estimate.rows.map((r) => {
      const areas = catalogue.get(r.shape).columns.filter((c) => c.unit === 'm2');
      return `${JSON.parse(roofcalc(r.shape, 'json', [r.values]))[areas.at(-1).symbol]} m²`;
    }));
    assert.deepEqual(totals, totalsText(totalsOf(estimate.rows.reduce(
        (sum, r) => sum + amountOf(r.area, r.count, r.unit_price), 0), 10)));
    await page.screenshot({path: join(shotDir, 'estimate.png'), fullPage: true});
    // Reloaded once its printed pages are made: a request cut off by the reload is never seen to end.
    await settle();
    await page.reload({waitUntil: 'networkidle0'});
    await page.waitForSelector('#job-table tbody tr');
    assert.deepEqual(await rows(), kept);
    assert.deepEqual(await shownTotals(page), totals);
    assert.equal(await page.$eval('#estimate-client', (i) => i.value), particulars.client);
    assert.equal(await text('#estimate-title'), `見積：${particulars.name}`);
    assert.equal(await page.evaluate(() => localStorage.getItem('roofweb.job')), null);
  });

  test('downloads as ROOFCALC\'s csv, shape by shape', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'roofweb-download-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await page.click('#download');
    let file;
    for (let i = 0; i < 50 && !(file = readdirSync(folder).find((f) => f === 'roofs.csv')); i++) {
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(file, 'no download');
    const estimate = await stored();
    let expected = '';
    for (const shape of catalogue.keys()) {
      const rows = estimate.rows.filter((e) => e.shape === shape).map((e) => e.values);
      if (rows.length) expected += roofcalc(shape, 'csv', rows);
    }
    assert.equal(readFileSync(join(folder, file), 'utf8'), expected);
  });

  test('links its exports, which the server answers', async () => {
    const id = await openId(page);
    const links = await page.$$eval('a[download]', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(links, [`/api/estimates/${id}/export.xlsx`, `/api/estimates/${id}/export.csv`]);
    const answers = await page.evaluate(async (paths) => Promise.all(paths.map(async (path) => {
      const response = await fetch(path);
      const bytes = new Uint8Array(await response.arrayBuffer());
      return [response.status, response.headers.get('content-type'), [...bytes.slice(0, 3)]];
    })), links);
    assert.deepEqual(answers, [
      [200, 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', [0x50, 0x4b, 0x03]],
      [200, 'text/csv; charset=utf-8', [0xef, 0xbb, 0xbf]]]);
  });

  test('loads a ROOFCALC input file for the chosen shape', async () => {
    await chooseShape('CONECUT');
    const count = await page.$$eval('#job-table tbody tr', (r) => r.length);
    const file = join(mkdtempSync(join(tmpdir(), 'roofweb-input-')), 'north.txt');
    writeFileSync(file, '# north site\nR1, R2, H, A\n2500, 500, 1000, 90\n\n1000 1000 500 90\r\n4000,3000,500,90\n');
    const input = await page.$('#load');
    await input.uploadFile(file);
    await page.waitForFunction((n) => document.querySelectorAll('#job-table tbody tr').length === n, {}, count + 2);
    assert.equal(await text('#job-message'),
                 'north.txt: 円錐屋根（円錐台形）を 2 件追加しました。\n5 行目: 上面半径 R2 は底面半径 R1 より小さくしてください。');
    await whenSaved(page);
    assert.equal((await stored()).rows.length, count + 2);
  });

  test('prints the quote, then one roof a page', {skip: pdfToolsMissing}, async () => {
    await whenSaved(page);
    await settle();
    const estimate = await stored();
    await page.waitForFunction((n) => document.querySelectorAll('#print-pages .print-roof').length === n, {},
                               estimate.rows.length);
    const pdf = join(mkdtempSync(join(tmpdir(), 'roofweb-pdf-')), 'job.pdf');
    await page.select('#print-content', 'all');
    await page.pdf({path: pdf, format: 'A4', preferCSSPageSize: true});
    await page.select('#print-content', 'quote');
    const pages = Number(run('pdfinfo', [pdf]).match(/^Pages:\s+(\d+)/m)[1]);
    // The quote and the order list's sheet, then one page a roof.
    const quotePages = pages - estimate.rows.length;
    assert.ok(quotePages === 1 || quotePages === 2, `${pages} pages for ${estimate.rows.length} roofs`);
    const printed = run('pdftotext', ['-layout', pdf, '-']);
    const squeeze = (s) => s.replace(/\s+/g, ' ').trim();
    const roofTexts = printed.split('\f').slice(quotePages).map(squeeze);
    // The quote: its particulars, each row's area, count, unit price and amount, and the totals, as
    // the server gave them.
    const quote = printed.split('\f').slice(0, quotePages).join('\n').split('\n').map(squeeze);
    assert.ok(quote.some((l) => l.replace(/ /g, '') === '御見積書'), quote.join('\n'));
    // The client's lines stand beside the issuer's: a line of the text may end with one of those.
    for (const line of [`${estimate.client} 御中`, `件名 ${estimate.name}`, `現場 ${estimate.site}`, '日付 2027年1月15日']) {
      assert.ok(quote.some((l) => l.startsWith(line)), `the quote lacks: ${line}`);
    }
    estimate.rows.forEach((row, i) => {
      const shape = catalogue.get(row.shape);
      // The quantity over all the roofs of the line: thousandths of m² times their count.
      const area = (Math.round(Number(row.area) * 1000) * row.count / 1000).toFixed(3);
      const line = [[row.label, shape.display_title].filter(Boolean).join(' ') + (row.count > 1 ? ` ×${row.count}` : ''), area, 'm²',
                    yen(row.unit_price), yen(row.amount)].join(' ');
      assert.ok(quote.includes(squeeze(line)), `the quote lacks row ${i + 1}: ${line}\n${quote.join('\n')}`);
    });
    for (const [name, figure] of [['小計', estimate.subtotal], [`消費税（${estimate.tax_rate}%）`, estimate.tax], ['合計', estimate.total]]) {
      assert.ok(quote.includes(`${name} ${yen(figure)}`), `the quote lacks: ${name}`);
    }
    // Then each roof's page: its report and its drawing.
    estimate.rows.forEach((row, i) => {
      for (const line of printedLines(roofcalc(row.shape, 'report', [row.values]))) {
        if (line.trim()) assert.ok(roofTexts[i].includes(squeeze(line)), `roof ${i + 1}'s page lacks: ${line}`);
      }
    });
    // The roofs' pages follow the quote and the order list.
    const before = await page.$$eval('#print-pages > article:not(.print-roof)', (pages) => pages.length);
    for (const [i, row] of estimate.rows.entries()) {
      assert.deepEqual(await drawnTexts(`#print-pages .print-roof:nth-of-type(${i + 1 + before}) .drawing`),
                       svgTexts(roofcalc(row.shape, 'svg', [row.values])), `page ${i + 1 + before}'s drawing`);
      assert.ok(roofTexts[i].includes('断面') && roofTexts[i].includes('平面'), `roof ${i + 1}'s page: no drawing as text`);
    }
    assert.ok(roofTexts[1].startsWith('2. 北棟 円錐屋根（完全円錐）'), roofTexts[1]);
    assert.ok(!/見積に追加|CSV|印刷|保存済み/.test(printed), 'buttons on paper');
    run('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', pdf, join(shotDir, 'print-quote')]);
    const firstRoof = String(quotePages + 1);
    run('pdftoppm', ['-png', '-r', '60', '-f', firstRoof, '-l', firstRoof, pdf, join(shotDir, 'print-page')]);
  });
});

describe('the page', () => {
  test('works with the keyboard alone', async () => {
    const p = await openPage();
    const count = await p.$$eval('#job-table tbody tr', (r) => r.length);
    await p.focus('input[name="shape"]:checked');
    await p.keyboard.press('ArrowDown');  // 2 .. the dome as a zone
    await p.keyboard.press('ArrowDown');  // 3 .. the complete cone
    await p.waitForFunction(() => document.querySelectorAll('#fields input').length === 3);
    for (const value of ['3000', '1200', '90']) {
      await p.keyboard.press('Tab');
      await p.keyboard.type(value);
    }
    await p.keyboard.press('Enter');
    await p.waitForFunction((n) => document.querySelectorAll('#job-table tbody tr').length === n, {}, count + 1);
    assert.match(await p.$eval('#job-table tbody tr:last-child', (r) => r.textContent), /R=3000, H=1200, A=90/);
    await p.close();
  });

  for (const [name, viewport] of [['tablet', {width: 768, height: 1024}],
                                  ['zoom-200', {width: 640, height: 450, deviceScaleFactor: 2}],
                                  ['narrow-tablet', {width: 600, height: 960}]]) {
    test(`fits a ${name} window without a sideways scroll`, async () => {
      const p = await openPage(viewport);
      const overflow = await p.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(overflow <= 0, `${overflow} px too wide`);
      await p.screenshot({path: join(shotDir, `${name}.png`), fullPage: true});
      await p.close();
    });
  }

  test('has its own icon, which reads at 16 and 32 pixels', async () => {
    const p = await openPage();
    assert.equal(await p.$eval('link[rel="icon"]', (l) => l.href), `${server.url}icon.svg`);
    // The browser asks for the icon once the page has loaded.
    for (let i = 0; i < 50 && !iconAnswers.length; i++) await new Promise((r) => setTimeout(r, 100));
    assert.deepEqual(iconAnswers[0], {status: 200, type: 'image/svg+xml'});
    // Drawn at each size: its roof and its ground each a fair part of it.
    const shares = await p.evaluate(async () => {
      const shown = document.createElement('div');
      shown.id = 'icons';
      shown.style.cssText = 'position: fixed; inset: 0 auto auto 0; display: flex; gap: 8px; padding: 8px; background: #fff';
      document.body.append(shown);
      const result = [];
      for (const size of [16, 32, 64]) {
        const image = new Image(size, size);
        image.src = 'icon.svg';
        await image.decode();
        shown.append(image);
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = size;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0, size, size);
        const pixels = context.getImageData(0, 0, size, size).data;
        let light = 0, dark = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          const luminance = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
          if (pixels[i + 3] > 200 && luminance > 200) light++;
          if (pixels[i + 3] > 200 && luminance < 100) dark++;
        }
        result.push([size, light / (size * size), dark / (size * size)]);
      }
      return result;
    });
    for (const [size, light, dark] of shares) {
      assert.ok(light > 0.2 && dark > 0.2, `at ${size} px: ${light.toFixed(2)} light, ${dark.toFixed(2)} dark`);
    }
    await (await p.$('#icons')).screenshot({path: join(shotDir, 'icon.png')});
    assert.deepEqual(await p.evaluate(() => window.refusedByPolicy), []);
    await p.close();
  });

  // The server on the office network refuses an address without its key, or with another: the page
  // says which to open. A refusal of a code that the page has no text of is said as the server says it.
  const keyText = 'このアドレスでは開けません。ROOFWEB が起動時に表示したアドレス（?key= の付いたもの）を開いてください。';
  for (const [status, answer, message] of [
    [401, {error: 'this server needs its key', code: 'key_needed'}, keyText],
    [401, {error: 'the key is not this server\'s', code: 'key_wrong'}, keyText],
    [503, {error: 'busy', code: 'a_code_of_a_later_server'}, 'サーバーに接続できません: busy'],
    [503, {error: 'busy'}, 'サーバーに接続できません: busy']]) {
    test(`says why it cannot start when the shapes are refused with ${status} ${answer.code ?? ''}`, async () => {
      const p = await browser.browser.newPage();
      await p.setRequestInterception(true);
      p.on('request', (request) => (request.url().endsWith('/api/shapes')
        ? request.respond({status, contentType: 'application/json', body: JSON.stringify(answer)}) : request.continue()));
      await p.goto(server.url);
      await p.waitForSelector('#page-message:not([hidden])');
      assert.equal(await p.$eval('#page-message', (m) => m.textContent), message);
      await p.close();
    });
  }

  test('asks no other host, and for nothing that is missing', () => {
    assert.deepEqual(foreignRequests, []);
    assert.deepEqual(failedRequests, []);
  });
});
