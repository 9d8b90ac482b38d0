// The drawings as the page shows them in Debian's chromium: for the worked examples, the mended
// cases and extreme proportions, every label's real box (as the browser lays out its font) clear
// of every other and inside the drawing, at a size that reads on a tablet and at 200% zoom. A PNG
// of each drawing is kept for a person to look at.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {shapes} from './cases.mjs';
import {drawingShotDir, roofcalc, startBrowser, startServer, svgTexts, takeAttention} from './harness.mjs';

const cases = [
  ...shapes.map((s) => ({name: s.name, shape: s.name, typed: s.typed})),
  // The mended cases: an edge below the centre, a crown that is the whole roof.
  {name: 'VLTFULL-beyond-half', shape: 'VLTFULL', typed: ['3000', '6000', '10000', '3000', '0.05']},
  {name: 'VLTFULL-all-crown', shape: 'VLTFULL', typed: ['5000', '1000', '10000', '3000', '1.0']},
  {name: 'CAPFULL-beyond-half', shape: 'CAPFULL', typed: ['3000', '6000', '0.05', '90']},
  {name: 'VLTZONE-beyond-half', shape: 'VLTZONE', typed: ['3000', '5000', '4000', '10000', '3000']},
  // Extreme proportions: 10 mm of rise over 12 m, very steep, a tiny angle, all round.
  {name: 'VLTFULL-very-flat', shape: 'VLTFULL', typed: ['6000', '10', '12000', '3000', '0.05']},
  {name: 'CAPFULL-very-flat-360', shape: 'CAPFULL', typed: ['6000', '10', '0.05', '360']},
  {name: 'CAPZONE-flat-tiny-angle', shape: 'CAPZONE', typed: ['6000', '5990', '10', '1']},
  {name: 'CONECUT-steep-tiny-angle', shape: 'CONECUT', typed: ['6000', '5999', '10000', '1']},
  {name: 'CONEFULL-tiny-angle', shape: 'CONEFULL', typed: ['6000', '601', '0.5']},
  {name: 'CONEFULL-very-steep-360', shape: 'CONEFULL', typed: ['100', '100000', '360']},
  {name: 'CONEFULL-overflow-fill', shape: 'CONEFULL', typed: ['1', '1000', '1000']},
  {name: 'RINGVLT-thin-360', shape: 'RINGVLT', typed: ['12000', '11999', '1', '0.001', '0.05', '360']},
  {name: 'RINGGBL-flat-tiny-angle', shape: 'RINGGBL', typed: ['12000', '11990', '10', '5', '5', '1']},
  {name: 'VLTZONE-very-steep', shape: 'VLTZONE', typed: ['6000', '5000', '1', '20000', '3000']},
];

let server, browser;

before(async () => {
  server = await startServer();
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function openPage(viewport) {
  const page = await browser.browser.newPage();
  await takeAttention(page);  // shown and focused, whatever the browser fires as others open
  await page.setViewport(viewport);
  await page.goto(server.url, {waitUntil: 'networkidle0'});
  await page.waitForSelector('#fields input');
  return page;
}

// Fills the form with the case's values and waits for its drawing: ROOFCALC's for the same row.
async function showCase(page, c) {
  await page.click(`input[name="shape"][value="${c.shape}"]`);
  await page.waitForFunction((n) => document.querySelectorAll('#fields input').length === n, {}, c.typed.length);
  await page.$$eval('#fields input', (inputs, values) => inputs.forEach((input, i) => {
    input.value = values[i];
    input.dispatchEvent(new Event('input', {bubbles: true}));
  }), c.typed);
  const expected = svgTexts(roofcalc(c.shape, 'svg', [c.typed]));
  await page.waitForFunction(
      (texts) => JSON.stringify([...document.querySelectorAll('#drawing svg text')].map((t) => t.textContent)) === texts,
      {timeout: 5000}, JSON.stringify(expected));
}

// Every label's box in the drawing's own units, the pairs that overlap, the labels not inside the
// drawing, and the smallest label's size on the screen in CSS pixels.
function measureLabels(svg) {
  const view = svg.viewBox.baseVal;
  const boxes = [...svg.querySelectorAll('text')].map((t) => {
    const b = t.getBBox();
    return {text: t.textContent, x0: b.x, y0: b.y, x1: b.x + b.width, y1: b.y + b.height,
            size: Number(t.getAttribute('font-size'))};
  });
  const overlapping = [];
  boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
    if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) overlapping.push(`${a.text} × ${b.text}`);
  }));
  const outside = boxes.filter((b) => b.x0 < view.x || b.y0 < view.y || b.x1 > view.x + view.width ||
                                      b.y1 > view.y + view.height).map((b) => b.text);
  const scale = svg.getScreenCTM().a;
  return {count: boxes.length, overlapping, outside, smallest: Math.min(...boxes.map((b) => b.size * scale))};
}

describe('the drawings in the browser', () => {
  test('no label overlaps another or leaves the drawing, at a tablet\'s width', async () => {
    const page = await openPage({width: 768, height: 1024});
    const faults = [];
    for (const c of cases) {
      await showCase(page, c);
      const m = await page.$eval('#drawing svg', measureLabels);
      assert.ok(m.count >= 4, `${c.name}: ${m.count} labels`);
      if (m.overlapping.length) faults.push(`${c.name}: overlapping ${m.overlapping.join('; ')}`);
      if (m.outside.length) faults.push(`${c.name}: outside ${m.outside.join('; ')}`);
      if (m.smallest < 9) faults.push(`${c.name}: a label of ${m.smallest.toFixed(1)} px`);
      const figure = await page.$('#drawing');
      await figure.screenshot({path: join(drawingShotDir, `${c.name}.png`)});
    }
    assert.deepEqual(faults, []);
    await page.close();
  });

  // Beside the form on a wide window, under it where it would be too small there; at 200% zoom its
  // labels twice their size on the screen.
  for (const [name, viewport, smallest] of [['wide', {width: 1280, height: 900}, 10],
                                            ['zoom-200', {width: 640, height: 450, deviceScaleFactor: 2}, 7]]) {
    test(`reads on a ${name} window`, async () => {
      const page = await openPage(viewport);
      await showCase(page, cases[0]);
      const m = await page.$eval('#drawing svg', measureLabels);
      assert.ok(m.smallest >= smallest,
                `labels of ${m.smallest.toFixed(1)} px`);
      const [form, drawing] = await Promise.all(['#inputs', '#drawing'].map(
          (s) => page.$eval(s, (e) => e.getBoundingClientRect().toJSON())));
      assert.equal(drawing.left > form.right, name === 'wide', `form ${form.right}, drawing ${drawing.left}`);
      await page.close();
    });
  }
});
