// The page in the system's chromium, headless, opened from disk with the
// network blocked: typing lines, the answers, failures, the graph, the
// history, copy, save, cancel, screenshots at 360 and 1280 px, and no
// console error and no request anywhere.
// Usage: node browser.mjs OUT_DIR [SCREENSHOT_DIR]
//   OUT_DIR holds quadratic.html and package/ (scripts/web OUT_DIR).
import { mkdtempSync, readFileSync, rmSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [outText, shotsText] = process.argv.slice(2);
if (!outText) {
  console.error('usage: node browser.mjs OUT_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}
const out = resolve(outText);
const shots = resolve(shotsText ?? join(out, 'screenshots'));
mkdirSync(shots, { recursive: true });
const pageUrl = pathToFileURL(join(out, 'quadratic.html')).href;
// Expected texts come from the module, which same_answers.mjs holds to the program.
const quadratic = await import(pathToFileURL(join(out, 'package', 'index.mjs')).href);

// Every wait (each action's included) is bounded, generously for a busy
// machine; a failure says what it saw.
const wait = 180000;
const profile = mkdtempSync(join(tmpdir(), 'quadratic-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  acceptDownloads: true,
  viewport: { width: 1280, height: 800 },
  timeout: wait,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--proxy-server=127.0.0.1:9', '--host-resolver-rules=MAP * ~NOTFOUND'],
});
const problems = [];
const requests = [];
context.on('request', (request) => {
  const url = request.url();
  if (url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:')) requests.push(url);
});
await context.route(/^(https?|wss?|ftp):/, (route) => {
  requests.push(route.request().url());
  return route.abort();
});
await context.grantPermissions(['clipboard-read', 'clipboard-write']).catch(() => {});
// A switch that holds the messages to the worker, so that a line is still
// being worked on when the test cancels it, however fast the machine.
await context.addInitScript(() => {
  const Real = window.Worker;
  window.__held = false;
  window.__workersMade = 0;
  window.Worker = function (url, options) {
    const worker = new Real(url, options);
    window.__workersMade++;
    const post = worker.postMessage.bind(worker);
    worker.postMessage = (message) => (window.__held ? undefined : post(message));
    return worker;
  };
});

context.setDefaultTimeout(wait);
const page = context.pages()[0] ?? (await context.newPage());
page.on('console', (message) => {
  if (message.type() === 'error' || message.type() === 'warning') problems.push(`console ${message.type()}: ${message.text()}`);
});
page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
page.on('worker', (worker) => worker.on('console', (message) => {
  if (message.type() === 'error') problems.push(`worker console: ${message.text()}`);
}));

let failed = 0;
const check = (ok, what, saw) => {
  if (!ok) {
    failed++;
    console.error(`FAIL ${what}${saw === undefined ? '' : `\n  saw: ${JSON.stringify(saw)}`}`);
  }
};
const answerText = () => page.locator('#answer').textContent();
const statusText = () => page.locator('#status').textContent();

// Enters a line with the keyboard (typed, or inserted when long) and waits
// for its answer to replace the one before.
async function enter(line, { typed = line.length < 200 } = {}) {
  const before = await page.evaluate(() => document.querySelectorAll('#history li').length);
  await page.locator('#line').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  if (typed) await page.keyboard.type(line);
  else await page.locator('#line').fill(line);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => document.querySelectorAll('#history li').length === n + 1, before, { timeout: wait })
    .catch(async () => { throw new Error(`no answer for ${JSON.stringify(line.slice(0, 80))}; status ${JSON.stringify(await statusText())}`); });
  return answerText();
}

try {
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Готово'), null, { timeout: wait })
    .catch(async () => { throw new Error(`the worker never became ready; status ${JSON.stringify(await statusText())}, ${problems}`); });
  check(await page.evaluate(() => document.documentElement.lang) === 'uk', 'the page says it is in Ukrainian');
  check(await page.evaluate(() => document.activeElement.id) === 'line', 'the input line has the focus at start');

  // Answers, byte for byte, for lines of every kind.
  const lines = ['1 -5 6', '1/2 -3/2 1 t', '1 0 1', '1 2', '1\u00a0-5\u30006 y -f', 'abc 1 2', '0 0 1', '1e999999 1 1',
    `${'7'.repeat(1000000)} 3 -2`, `${'1'.repeat(4 * 1024 * 1024 + 1)} 1 1`];
  for (const line of lines) {
    const got = await enter(line);
    check(got === quadratic.solve(line), `the answer to ${JSON.stringify(line.slice(0, 40))}`, got.slice(0, 300));
  }
  check((await answerText()).startsWith('Поле «1111'), 'the console\'s field limit and its failure text');

  // The graph: the roots' markers where the SVG's scale puts them.
  const graphOf = () => page.evaluate(() => {
    const svg = document.querySelector('#graph-box svg');
    if (!svg) return { note: document.querySelector('#graph-note').textContent };
    const d = svg.dataset;
    return {
      x0: Number(d.x0), x1: Number(d.x1), left: Number(d.left), right: Number(d.right),
      roots: [...svg.querySelectorAll('circle.root')].map((c) => Number(c.getAttribute('cx'))),
      labels: [...svg.querySelectorAll('text.root-label')].map((t) => t.textContent),
      vertex: svg.querySelectorAll('circle.vertex').length,
      note: document.querySelector('#graph-note').textContent,
    };
  });
  const graphs = [
    { line: '1 -5 6', roots: [3, 2], labels: ['x1 = 3', 'x2 = 2'] },
    { line: '1/2 -3/2 1 t', roots: [2, 1], labels: ['t1 = 2', 't2 = 1'] },
    { line: '2 -1 -1 -f', roots: [1, -0.5], labels: ['x1 = 1', 'x2 = -1/2'] },
    { line: '1 2 1 y', roots: [-1], labels: ['y = -1 (вершина)'] },
    { line: '1 0 1', roots: [], labels: [] },
    { line: '1e100 0 -1e100', roots: [1, -1], labels: ['x1 = 1', 'x2 = -1'] },
    { line: '1e-150 -3e-150 2e-150', roots: [2, 1], labels: ['x1 = 2', 'x2 = 1'] },
  ];
  for (const { line, roots, labels } of graphs) {
    await enter(line);
    const g = await graphOf();
    check(g.roots !== undefined && g.vertex === 1, `a graph with its vertex for ${line}`, g);
    if (g.roots === undefined) continue;
    const expected = roots.map((x) => g.left + ((x - g.x0) / (g.x1 - g.x0)) * (g.right - g.left));
    check(g.roots.length === roots.length && g.roots.every((cx, i) => Math.abs(cx - expected[i]) < 0.02),
      `the root markers of ${line} at x = ${roots}`, { got: g.roots, expected });
    check(roots.every((x) => x > g.x0 && x < g.x1), `the roots of ${line} inside the view`, g);
    check(JSON.stringify(g.labels) === JSON.stringify(labels), `the root labels of ${line}`, g.labels);
  }
  for (const line of ['1e999999 1 1', '1 2', `1 ${'9'.repeat(400)} 1`]) {
    await enter(line);
    const g = await graphOf();
    check(g.roots === undefined && g.note.length > 10, `no graph but a note for ${line.slice(0, 30)}`, g);
  }

  // The history: newest first, and a click shows an older answer again.
  const history = await page.evaluate(() => [...document.querySelectorAll('#history button')].map((b) => b.textContent));
  check(history[0] === `1 ${'9'.repeat(118)}…` && history[1] === '1 2', 'the history, newest first', history.slice(0, 3));
  await page.locator('#history button', { hasText: /^1 -5 6$/ }).first().click();
  check(await answerText() === quadratic.solve('1 -5 6'), 'a history entry shows its answer again', await answerText());

  // Copy: the answer on the clipboard (or selected, where there is none).
  await page.locator('#copy').click();
  const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch((e) => `(${e.message})`));
  check(clipboard === quadratic.solve('1 -5 6') || (await statusText()).includes('виділено'), 'copy', clipboard);

  // Save: the transcript the program writes for these lines.
  const entered = await page.evaluate(() => [...document.querySelectorAll('#history button')].length);
  const downloadPromise = page.waitForEvent('download', { timeout: wait });
  await page.locator('#save').click();
  const download = await downloadPromise;
  const saved = readFileSync(await download.path(), 'utf8');
  const expectedLines = [...lines, ...graphs.map((g) => g.line), '1e999999 1 1', '1 2', `1 ${'9'.repeat(400)} 1`];
  check(entered === expectedLines.length && saved === quadratic.transcript(expectedLines), 'the saved transcript',
    { entered, size: saved.length, start: saved.slice(0, 200) });

  // Keyboard: Tab reaches the button, whose focus shows.
  await page.locator('#line').focus();
  await page.keyboard.press('Tab');
  const focus = await page.evaluate(() => ({ id: document.activeElement.id, outline: getComputedStyle(document.activeElement).outlineStyle }));
  check(focus.id === 'solve' && focus.outline !== 'none', 'Tab to the button, with a visible focus', focus);

  // Cancel: a line held from the worker is cancelled; a new worker answers.
  const made = await page.evaluate(() => window.__workersMade);
  await page.evaluate(() => { window.__held = true; });
  await page.locator('#line').fill('1 -3 2');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('#cancel').disabled, null, { timeout: wait });
  check((await statusText()).startsWith('Обчислюю'), 'the page shows that it is working', await statusText());
  await page.evaluate(() => { window.__held = false; });
  await page.keyboard.press('Escape');
  check((await statusText()) === 'Обчислення скасовано.' && (await page.evaluate(() => window.__workersMade)) === made + 1,
    'Escape cancels and starts a new worker', await statusText());
  check(await page.locator('#cancel').isDisabled(), 'cancel is off again');
  check((await enter('1 -3 2')) === quadratic.solve('1 -3 2'), 'the new worker answers');

  // What a person sees at 360 and 1280 px after a short line.
  for (const width of [360, 1280]) {
    await page.setViewportSize({ width, height: width === 360 ? 740 : 800 });
    await enter('1 -5 6');
    const layout = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth, inner: innerWidth, innerHeight,
      answerBottom: document.querySelector('#answer').getBoundingClientRect().bottom,
      answerTop: document.querySelector('#answer').getBoundingClientRect().top,
    }));
    check(layout.scroll <= layout.inner, `no horizontal scrolling at ${width} px`, layout);
    check(layout.answerTop >= 0 && layout.answerBottom <= layout.innerHeight, `the answer visible without scrolling at ${width} px`, layout);
    const png = await page.screenshot({ path: join(shots, `quadratic-${width}.png`) });
    // The screenshot's pixels, counted in a blank page of their own.
    const shot = await context.newPage();
    const seen = await shot.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const pixels = g.getImageData(0, 0, image.width, image.height).data;
      let dark = 0, blue = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] < 100 && pixels[i + 1] < 100 && pixels[i + 2] < 100) dark++;
        if (pixels[i + 2] > 150 && pixels[i] < 80) blue++;
      }
      return { width: image.width, dark: dark / (pixels.length / 4), blue };
    }, png.toString('base64'));
    await shot.close();
    check(seen.width === width && seen.dark > 0.005 && seen.blue > 100, `the screenshot at ${width} px shows text and the curve`, seen);
  }

  check(problems.length === 0, 'no console error or warning', problems);
  check(requests.length === 0, 'no request beyond the file itself', requests);
} catch (error) {
  failed++;
  console.error(`FAIL ${error.message}`);
  const seen = await page.evaluate(() => ({
    status: document.querySelector('#status')?.textContent,
    answer: document.querySelector('#answer')?.textContent?.slice(0, 400),
    line: document.querySelector('#line')?.value?.slice(0, 80),
    focus: document.activeElement?.id,
    history: document.querySelectorAll('#history li').length,
  })).catch((e) => `(the page did not answer: ${e.message})`);
  console.error(`  the page showed: ${JSON.stringify(seen)}`);
  if (problems.length) console.error(`  problems: ${JSON.stringify(problems)}`);
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failed) process.exit(1);
console.log(`the page passed in chromium; screenshots in ${shots}`);
