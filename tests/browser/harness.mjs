// What the browser tests run on: ROOFWEB on a free port, Debian's chromium on a fresh profile, and
// ROOFCALC for the answers to compare with.
import assert from 'node:assert/strict';
import {execFileSync, spawn, spawnSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export const binDir = process.env.ROOF_BIN_DIR;
export const shotDir = process.env.ROOF_SCREENSHOT_DIR ?? join(tmpdir(), 'roofweb-screenshots');
export const drawingShotDir = process.env.ROOF_DRAWING_SCREENSHOT_DIR ?? join(tmpdir(), 'roofweb-drawings');
const chromium = process.env.ROOF_CHROMIUM ?? '/usr/bin/chromium';

// ROOFWEB on a free port of 127.0.0.1, opening no browser of its own, its estimates in a database
// of its own that is removed when it stops; resolves with its address and a stop function.
export function startServer() {
  const folder = mkdtempSync(join(tmpdir(), 'roofweb-data-'));
  const args = ['--port', '0', '--no-browser', '--data', join(folder, 'estimates.sqlite')];
  const server = spawn(join(binDir, 'ROOFWEB'), args, {stdio: ['ignore', 'pipe', 'inherit']});
  const stop = () => {
    server.kill('SIGTERM');
    rmSync(folder, {recursive: true, force: true});
  };
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/^ROOFWEB: (http:\/\/127\.0\.0\.1:\d+\/)$/m);
      if (found) resolve({url: found[1], stop});
    });
    server.on('exit', (code) => reject(new Error(`ROOFWEB ended (${code}) before its address: ${out}`)));
  });
}

export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'roofweb-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  const browser = await puppeteer.launch({executablePath: chromium, args, headless: true});
  mkdirSync(shotDir, {recursive: true});
  mkdirSync(drawingShotDir, {recursive: true});
  return {browser, close: async () => { await browser.close(); rmSync(profile, {recursive: true, force: true}); }};
}

// ROOFCALC for rows of one shape, its output in UTF-8; `options` after the format (--takeoff...).
export function roofcalc(shape, format, rows, options = []) {
  const input = rows.map((r) => r.join(', ')).join('\n') + '\n';
  return execFileSync(join(binDir, 'ROOFCALC'), [shape, '--format', format, ...options],
                      {input, env: {...process.env, ROOF_ENCODING: 'utf-8'}, encoding: 'utf8'});
}

// The report's lines as they are shown and printed: the printer's line ends and page eject gone.
export function printedLines(report) {
  const lines = report.split('\r\n').filter((l) => !l.includes('\f')).map((l) => l.replace(/[\b\r]/g, ''));
  while (lines.length && !lines[0].trim()) lines.shift();
  while (lines.length && !lines.at(-1).trim()) lines.pop();
  return lines;
}

// The columns a character takes on the printer: two for a full-width one, one for ASCII and a
// half-width katakana.
export function columnsOf(ch) {
  const c = ch.codePointAt(0);
  return c < 0x80 || (c >= 0xff61 && c <= 0xff9f) ? 1 : 2;
}

// The texts of an SVG document's text elements, in its order, as the browser reads them.
export function svgTexts(svg) {
  const unescape = (t) => t.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
  return [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => unescape(m[1]));
}

export const run = (command, args) => execFileSync(command, args, {encoding: 'utf8'});

// Why the tools that read a printed PDF back (poppler-utils) cannot run here, or false when they can.
export const pdfToolsMissing = ['pdfinfo', 'pdftotext', 'pdftoppm']
  .filter((tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0)
  .map((tool) => `${tool} is not installed here (poppler-utils)`)[0] ?? false;

// The server's API as the page's own origin asks it: [status, answer as JSON].
// A server, a browser and one page of it opened on the server's page at a desk's size, attended
// to, with its form ready: what the tests of one estimate at a time start from. `watch(page)`
// before it opens, to listen to its requests.
export async function openApp(watch = () => {}) {
  const server = await startServer();
  const browser = await startBrowser();
  const page = await browser.browser.newPage();
  await takeAttention(page);
  await page.setViewport({width: 1280, height: 900});
  watch(page);
  await page.goto(server.url, {waitUntil: 'networkidle0'});
  await page.waitForSelector('#fields input');
  return {server, browser, page};
}

// Chooses the shape and types its values, and the form's own takeoff settings where `settings`
// names some; resolves once the page shows ROOFCALC's report of the values.
export async function enterRoof(p, {shape, values}, settings = {}) {
  await p.click(`input[name="shape"][value="${shape}"]`);
  await p.waitForFunction((n) => document.querySelectorAll('#fields input').length === n, {}, values.length);
  for (const [i, value] of values.entries()) await retype(p, `#value-${i}`, value);
  if (Object.keys(settings).length && !(await p.$eval('#takeoff-settings', (d) => d.open))) {
    await p.click('#takeoff-settings summary');
  }
  for (const [name, value] of Object.entries(settings)) await retype(p, `#takeoff-${name}`, value);
  const report = printedLines(roofcalc(shape, 'report', [values])).join('\n');
  await p.waitForFunction((r) => document.querySelector('#report').textContent === r &&
      document.querySelector('#add').getAttribute('aria-disabled') === 'false', {polling: 100}, report);
}

// Clicks `button`, which adds a line to the estimate; resolves once the line is there.
export async function addLineBy(p, button) {
  const count = await p.$$eval('#job-table tbody tr', (rows) => rows.length);
  await p.click(button);
  await p.waitForFunction((n) => document.querySelectorAll('#job-table tbody tr').length === n, {}, count + 1);
}

// The estimate open on `page` as the server keeps it.
export async function openEstimateOf(server, page) {
  const [status, estimate] = await api(server, 'GET', `api/estimates/${await openId(page)}`);
  assert.equal(status, 200, JSON.stringify(estimate));
  return estimate;
}

export async function api(server, method, path, body) {
  const init = {method, headers: {Origin: new URL(server.url).origin}};
  if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  const response = await fetch(new URL(path, server.url), init);
  return [response.status, await response.json()];
}

// A row's amount worked by hand from its printed area: thousandths of m2 × count × yen per m2,
// rounded half up to whole yen.
export function amountOf(area, count, unitPrice) {
  const [whole, fraction = ''] = area.split('.');
  const thousandths = BigInt(whole) * 1000n + BigInt(fraction.padEnd(3, '0'));
  return Number((thousandths * BigInt(count) * BigInt(unitPrice) + 500n) / 1000n);
}

// Tax and total of a sum before tax, the tax rounded down to whole yen.
export const totalsOf = (subtotal, taxRate) => {
  const tax = Math.floor((subtotal * taxRate) / 100);
  return {subtotal, tax, total: subtotal + tax};
};

// Whole yen as the page and the quote write them.
export const yen = (n) => n.toLocaleString('ja-JP');

// Waits for the page to show its estimate saved, with the server's figures for what it shows. Polled
// by time: a page behind another draws no frames.
export const whenSaved = (p) => p.waitForFunction(() => document.querySelector('#save-state').dataset.state === 'saved' &&
    !document.querySelector('#job-table').classList.contains('stale'), {polling: 100});

// The totals under the estimate's roofs and trims as the page shows them: [name, figure].
export const shownTotals = (p) => p.$$eval('#job-table tfoot tr:not(.trim-line)', (rows) => rows.map(
    (r) => [r.cells[0].textContent, r.cells[1].textContent]));

// The totals as the page should show them.
export const totalsText = ({subtotal, tax, total}, taxRate = 10) =>
  [['小計', yen(subtotal)], [`消費税 (${taxRate} %)`, yen(tax)], ['合計', yen(total)]];

// The id of the estimate open in the page, from its address.
export const openId = async (p) => Number((await p.evaluate(() => location.hash)).match(/^#estimate-(\d+)$/)?.[1]);

// Clicks the list's button for the estimate named `name` in the page `p`: 開く, 複製 or 削除. The
// page draws the list anew whenever it has read it again (after an estimate is opened or saved),
// which may fall between finding the button and clicking it: the click is then made on the button
// as drawn anew.
export async function listButton(p, action, name) {
  const selector = `#estimate-list button[aria-label="「${name}」を${action}"]`;
  for (let tries = 1; ; tries++) {
    try {
      return await p.click(selector);
    } catch (error) {
      if (tries === 5 || !/detached/i.test(error.message)) throw error;
    }
  }
}

// Types `text` into the field, in place of what it held.
export async function retype(p, selector, text) {
  await p.click(selector, {clickCount: 3});
  await p.keyboard.press('Backspace');
  if (text) await p.type(selector, text);
}

// Takes the page's focus and visibility out of the browser's hands, for every document that `p`
// loads from now on: the page sees only what the test tells it through attend(), never the
// browser's own focus, blur or visibilitychange, whose order and pace differ from one chromium to
// the next (one fires a page's focus while it is still hidden, when a field of it is typed into).
// The page starts shown and focused.
export async function takeAttention(p) {
  await p.evaluateOnNewDocument(() => {
    let visibility = 'visible', focused = true;
    const told = new WeakSet();  // the events that the test dispatched
    Object.defineProperty(Document.prototype, 'visibilityState', {configurable: true, get: () => visibility});
    Object.defineProperty(Document.prototype, 'hidden', {configurable: true, get: () => visibility === 'hidden'});
    Document.prototype.hasFocus = () => focused;
    // Registered before the page's own listeners, and on the window, which sees every one first.
    const dropUntold = (event) => {
      if ((event.target === window || event.target === document) && !told.has(event)) event.stopImmediatePropagation();
    };
    for (const type of ['focus', 'blur', 'visibilitychange']) window.addEventListener(type, dropUntold, true);
    const dispatch = (target, event) => {
      told.add(event);
      target.dispatchEvent(event);
    };
    window.roofTestAttention = (events) => {
      for (const what of events) {
        if (what === 'visible' || what === 'hidden') {
          visibility = what;
          dispatch(document, new Event('visibilitychange', {bubbles: true}));
        } else {
          focused = what === 'focus';
          dispatch(window, new FocusEvent(what));
        }
      }
    };
  });
}

// Tells a page of takeAttention() what the user did, as a browser would: each of `events`
// ('visible', 'hidden': its tab shown or hidden; 'focus', 'blur': its window focused or left) in
// turn, at once, each event's listeners run before the next is dispatched.
export const attend = (p, ...events) => p.evaluate((e) => window.roofTestAttention(e), events);
