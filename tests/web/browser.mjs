// The page in the system's chromium or firefox-esr, headless, driven by
// puppeteer-core (chromium over CDP, firefox over WebDriver BiDi), opened
// from disk with the network blocked: lines typed, pasted and opened from a
// file; the answers, failures, long lines and long answers; the graph at
// every width; the history, ↑/↓, copy, save, cancel, the link, printing,
// the dark theme, a browser without WebAssembly, the module bundled by
// esbuild; screenshots at 360, 768 and 1280 px, light and dark; and no
// console error and no request anywhere.
// Usage: node browser.mjs OUT_DIR chromium|firefox [SCREENSHOT_DIR]
//   OUT_DIR holds quadratic.html and package/ (scripts/web OUT_DIR).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [outText, browserName = 'chromium', shotsText] = process.argv.slice(2);
if (!outText || !['chromium', 'firefox'].includes(browserName)) {
  console.error('usage: node browser.mjs OUT_DIR chromium|firefox [SCREENSHOT_DIR]');
  process.exit(2);
}
const firefox = browserName === 'firefox';
const out = resolve(outText);
const shots = resolve(shotsText ?? join(out, 'screenshots'));
mkdirSync(shots, { recursive: true });
const pageUrl = pathToFileURL(join(out, 'quadratic.html')).href;
// Expected texts come from the module, which same_answers.mjs holds to the program.
const quadratic = await import(pathToFileURL(join(out, 'package', 'index.mjs')).href);

// Every wait (each action's included) is bounded, generously for a busy
// machine; a failure says what it saw.
const wait = 180000;
const scratch = mkdtempSync(join(tmpdir(), 'quadratic-browser-'));
const browser = await puppeteer.launch(firefox
  ? {
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, protocolTimeout: 600000,
    extraPrefsFirefox: {
      'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
      'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9, 'network.dns.disabled': true,
    },
  }
  : {
    browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true, protocolTimeout: 600000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--proxy-server=127.0.0.1:9', '--host-resolver-rules=MAP * ~NOTFOUND'],
  });

const problems = [];
const requests = [];
let failed = 0;
const check = (ok, what, saw) => {
  if (!ok) {
    failed++;
    console.error(`FAIL [${browserName}] ${what}${saw === undefined ? '' : `\n  saw: ${JSON.stringify(saw)?.slice(0, 2000)}`}`);
  }
};

// Set in every document before the page's script: worker messages that can
// be held (so that a line is still being worked on when the test cancels
// it, however fast the machine), what the page copies and saves (recorded
// instead of reaching the system), and the longest main-thread task.
function instrument() {
  const Real = window.Worker;
  window.__held = false;
  window.__workersMade = 0;
  window.Worker = function (url, options) {
    const worker = new Real(url, options);
    window.__workersMade++;
    const post = worker.postMessage.bind(worker);
    worker.postMessage = (...message) => (window.__held ? undefined : post(...message));
    return worker;
  };
  window.__copied = [];
  if (navigator.clipboard) navigator.clipboard.writeText = async (text) => { window.__copied.push(text); };
  window.__saved = [];
  const blobs = new Map();
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = create.call(URL, blob);
    blobs.set(url, blob);
    return url;
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) window.__saved.push({ name: this.download, blob: blobs.get(this.href) });
    else click.call(this);
  };
  window.__longest = 0;
  if (window.PerformanceObserver && (PerformanceObserver.supportedEntryTypes ?? []).includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
    }).observe({ type: 'longtask' });
  }
}

async function openPage({ url = pageUrl, before } = {}) {
  const page = await browser.newPage();
  page.setDefaultTimeout(wait);
  await page.setViewport({ width: 1280, height: 800 });
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message ?? error}`));
  page.on('request', (request) => {
    if (/^(https?|wss?|ftp):/.test(request.url())) requests.push(request.url());
  });
  await page.evaluateOnNewDocument(instrument);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  return page;
}

let page = null;
const snapshot = () => page.evaluate(() => ({
  status: document.querySelector('#status')?.textContent,
  history: document.querySelectorAll('#history li').length,
  held: document.querySelector('#held')?.hidden === false ? document.querySelector('#held-text').textContent : null,
  answer: document.querySelector('#answer')?.textContent.slice(0, 200),
})).catch((e) => `(${e.message})`);
async function until(what, fn, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: wait, polling: 100 }, ...args);
  } catch (error) {
    throw new Error(`${what}: not seen within ${wait / 1000} s (${error.message.split('\n')[0]}); saw ${JSON.stringify(await snapshot())}`);
  }
}
const answerText = () => page.$eval('#answer', (e) => e.textContent);
const statusText = () => page.$eval('#status', (e) => e.textContent);
const historyCount = () => page.$$eval('#history li', (items) => items.length);
const historyLabels = () => page.$$eval('#history button', (buttons) => buttons.map((b) => b.textContent));

// Puts text in the input as a program would (no keys), or pastes it.
const fill = (text) => page.$eval('#line', (input, text) => {
  if (!document.querySelector('#held').hidden) document.querySelector('#drop').click();
  input.focus();
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));
}, text);
// A real paste of `text`, or of `unit` repeated `count` times then `after`
// (made in the page: no long text through the driver): the text is put on
// the browser's clipboard by a copy (Ctrl+C), then Ctrl+V in the input.
const shortcut = async (key, command) => {
  await page.keyboard.down('Control');
  await page.keyboard.press(key, firefox ? {} : { commands: [command] });
  await page.keyboard.up('Control');
};
async function paste(what) {
  await page.evaluate((what) => {
    window.__onClipboard = false;
    const text = typeof what === 'string' ? what : (what.before ?? '') + what.unit.repeat(what.count) + (what.after ?? '');
    document.addEventListener('copy', (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
      window.__onClipboard = true;
    }, { once: true });
    getSelection().selectAllChildren(document.querySelector('h1'));
  }, what);
  await shortcut('KeyC', 'copy');
  await until('the text to paste on the clipboard', () => window.__onClipboard);
  // The input focused anew, so that the selection is in it again.
  await page.evaluate(() => {
    getSelection().removeAllRanges();
    document.activeElement.blur();
    window.__longest = 0;
  });
  await page.focus('#line');
  await shortcut('KeyV', 'paste');
}

const entered = []; // every line entered in the main page, in order
// Enters a line (typed when short and plain, pasted when long) and waits
// for its answer.
async function enter(line, how = line.length < 200 && /^[\x20-\x7e]*$/.test(line) ? 'typed' : line.length > 2000 ? 'pasted' : 'filled') {
  const before = await historyCount();
  await fill('');
  if (how === 'typed') await page.type('#line', line);
  else if (how === 'filled') await fill(line);
  else {
    await paste(line);
    await until('the pasted line held', () => !document.querySelector('#held').hidden);
  }
  await page.focus('#line');
  await page.keyboard.press('Enter');
  entered.push(line);
  await until(`the answer to ${JSON.stringify(line.slice(0, 60))}`, (n) => document.querySelectorAll('#history li').length === n + 1 && !document.querySelector('#status').classList.contains('busy'), before);
  return answerText();
}

// The graph as drawn: the scale, the markers, the texts, and every text's
// box against the picture's.
const graphOf = () => page.evaluate(() => {
  const svg = document.querySelector('#graph-box svg');
  const note = document.querySelector('#graph-note').textContent;
  if (!svg) return { note };
  const d = svg.dataset;
  const box = svg.getBoundingClientRect();
  const scale = box.width / svg.viewBox.baseVal.width;
  const texts = [...svg.querySelectorAll('text')].map((t) => {
    const r = t.getBoundingClientRect();
    return {
      text: t.textContent, cls: t.getAttribute('class'), size: parseFloat(getComputedStyle(t).fontSize) * scale,
      inside: r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5,
    };
  });
  return {
    x0: Number(d.x0), x1: Number(d.x1), left: Number(d.left), right: Number(d.right), note,
    roots: [...svg.querySelectorAll('circle.root')].map((c) => Number(c.getAttribute('cx'))),
    labels: texts.filter((t) => t.cls === 'root-label').map((t) => t.text),
    names: texts.filter((t) => t.cls === 'name').map((t) => t.text),
    xTicks: texts.filter((t) => t.cls === 'tick-x').map((t) => t.text),
    yTicks: texts.filter((t) => t.cls === 'tick-y').map((t) => t.text),
    vertex: svg.querySelectorAll('circle.vertex').length,
    curve: svg.querySelector('path.curve')?.getAttribute('d').length ?? 0,
    small: texts.filter((t) => t.size < 12).map((t) => `${t.text} ${t.size}px`),
    clipped: texts.filter((t) => !t.inside).map((t) => t.text),
  };
});

try {
  page = await openPage();
  await until('the worker ready', () => document.querySelector('#status').textContent.startsWith('Готово'));
  check(await page.evaluate(() => document.documentElement.lang) === 'uk', 'the page says it is in Ukrainian');
  check(await page.evaluate(() => document.activeElement.id) === 'line', 'the input line has the focus at start');

  // Answers, byte for byte, for lines of every kind.
  for (const line of ['1 -5 6', '1/2 -3/2 1 t', '1 0 1', '1 2', '1\u00a0-5\u30006 y -f', 'abc 1 2', '0 0 1', '1e999999 1 1', '1\t-5\t6 s']) {
    const got = await enter(line);
    check(got === quadratic.solve(line), `the answer to ${JSON.stringify(line)}`, got.slice(0, 300));
  }

  // Pasted lines are read as a file is: each its own equation, in order,
  // into the history; the last one without a line feed counts.
  for (const text of ['1 -5 6\n1 2 1', '2 -4 -6 -f\r\n\n1 0 -1 t\n', '1 -3 2\n']) {
    const lines = text.split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    const before = await historyCount();
    await fill('');
    await paste(text);
    entered.push(...lines);
    await until(`the ${lines.length} pasted lines of ${JSON.stringify(text)} answered`,
      (n) => document.querySelectorAll('#history li').length === n && !document.querySelector('#status').classList.contains('busy'), before + lines.length);
    const labels = (await historyLabels()).slice(0, lines.length).reverse();
    const named = lines.map((l) => (l === '' ? '(порожній рядок)' : l));
    check(JSON.stringify(labels) === JSON.stringify(named), `the pasted ${JSON.stringify(text)} as ${lines.length} lines in order`, labels);
    const got = await answerText();
    check(got === quadratic.solve(lines[lines.length - 1]), `the last pasted line's answer shown for ${JSON.stringify(text)}`, got);
    check(await page.$eval('#line', (i) => i.value) === '', 'a pasted text of lines stays out of the input', await page.$eval('#line', (i) => i.value));
  }

  // A file of lines: blank lines shown by name.
  const file = join(scratch, 'lines.txt');
  const fileLines = ['1 -5 6', '', '   ', '1 -2 1 t'];
  writeFileSync(file, fileLines.join('\n'));
  {
    const before = await historyCount();
    const chooser = await page.$('#file');
    await chooser.uploadFile(file);
    entered.push(...fileLines);
    await until('the lines of a file answered', (n) => document.querySelectorAll('#history li').length === n && !document.querySelector('#status').classList.contains('busy'), before + fileLines.length);
    const labels = (await historyLabels()).slice(0, 4).reverse();
    check(JSON.stringify(labels) === JSON.stringify(['1 -5 6', '(порожній рядок)', '(лише пропуски: 3 символи)', '1 -2 1 t']),
      'a file\'s lines in order, blank ones by name', labels);
  }

  // Stable numbering: the first line entered stays number 1.
  const numbers = await page.$$eval('#history li', (items) => items.map((li) => li.value));
  check(numbers.length === entered.length && numbers.every((n, i) => n === entered.length - i), 'each line keeps its number', numbers.slice(0, 5));

  // Long lines stay out of the text box; their answers come from the worker.
  const longLines = [
    { unit: '7', count: 1000000, after: ' 3 -2', shown: 'рядок із 1\u00a0000\u00a0005 символів' },
    // answers of some 80,000 and 4 million characters: the variable, four times
    { before: '1 -5 6 ', unit: 'w', count: 20000, shown: 'рядок із 20\u00a0007 символів' },
    { before: '1 -5 6 ', unit: 'в', count: 1000000, shown: 'рядок із 1\u00a0000\u00a0007 символів' },
    { unit: '1', count: 4 * 1024 * 1024 + 1, after: ' 1 1', shown: 'рядок із 4\u00a0194\u00a0309 символів' },
  ];
  for (const { before: start = '', unit, count, after = '', shown } of longLines) {
    const line = start + unit.repeat(count) + after;
    const before = await historyCount();
    await fill('');
    await paste({ before: start, unit, count, after });
    await until(`the summary of the pasted ${shown}`, () => !document.querySelector('#held').hidden);
    const box = await page.evaluate(() => ({ value: document.querySelector('#line').value.length, held: document.querySelector('#held-text').textContent }));
    check(box.value === 0 && box.held.includes(shown), `a pasted ${shown} kept out of the box, shown as a summary`, box);
    await page.focus('#line');
    await page.keyboard.press('Enter');
    entered.push(line);
    await until(`the answer to the ${shown}`, (n) => document.querySelectorAll('#history li').length === n + 1 && !document.querySelector('#status').classList.contains('busy'), before);
    const answer = quadratic.solve(line);
    const shownAnswer = await answerText();
    const note = await page.$eval('#answer-note', (n) => (n.hidden ? '' : n.textContent));
    if (answer.length > 20000) {
      check(shownAnswer.length < 20000 && note.includes('скорочено'), `the long answer to the ${shown} shown shortened`, { length: shownAnswer.length, note });
      await page.evaluate(() => { window.__copied.length = 0; window.__saved.length = 0; });
      await page.click('#copy');
      await page.click('#save-answer');
      await until('the answer copied and saved', () => window.__copied.length === 1 && window.__saved.length === 1);
      const copied = await page.evaluate(() => window.__copied[0]);
      const saved = await page.evaluate(() => window.__saved[0].blob.text());
      check(copied === answer && saved === answer, 'the whole long answer copied and saved', { copied: copied.length, saved: saved.length, answer: answer.length });
    } else {
      check(shownAnswer === answer, `the answer to the ${shown}`, shownAnswer.slice(0, 300));
    }
  }
  if (!firefox) {
    // The page's own work for a pasted line of 4 MiB (a variable's name,
    // so the answer is some 16 million characters), from the paste to the
    // answer shown, in no task of 200 ms or more. The paste event
    // carries its text (a synthetic event): chromium's own reading of 4 MiB
    // from the system clipboard, before any of the page's code runs, takes
    // 50-400 ms on a busy machine and is not the page's to change.
    const line = `1 -5 6 ${'v'.repeat(4 * 1024 * 1024)}`;
    const before = await historyCount();
    await fill('');
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', `1 -5 6 ${'v'.repeat(4 * 1024 * 1024)}`);
      window.__longest = 0;
      setTimeout(() => {
        document.querySelector('#line').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
        document.querySelector('#form').requestSubmit();
      }, 50);
    });
    entered.push(line);
    await until('the answer to the 4 MiB line pasted', (n) => document.querySelectorAll('#history li').length === n + 1 && !document.querySelector('#status').classList.contains('busy'), before);
    const answer = quadratic.solve(line);
    check(answer.length > 20000 || await answerText() === answer, 'the answer to the 4 MiB line pasted', (await answerText()).slice(0, 200));
    const longest = await page.evaluate(() => window.__longest);
    check(longest < 200, 'no main-thread task of 200 ms or more while a 4 MiB line is pasted and answered', longest);
  }
  {
    // 64 MiB and more: the program's limit, without the line ever in the box.
    const count = 64 * 1024 * 1024 + 1;
    const before = await historyCount();
    await fill('');
    await paste({ unit: '2', count });
    await until('the summary of the pasted line over 64 MiB', () => !document.querySelector('#held').hidden);
    await page.focus('#line');
    await page.keyboard.press('Enter');
    entered.push('2'.repeat(count));
    await until('the answer to a line over 64 MiB', (n) => document.querySelectorAll('#history li').length === n + 1, before);
    const got = await answerText();
    check(got === quadratic.solve(entered[entered.length - 1]), 'the program\'s limit text for a line over 64 MiB', got.slice(0, 200));
  }

  // ↑ and ↓ walk the lines entered; a long one comes back as its summary.
  await fill('draft');
  await page.focus('#line');
  const walk = [];
  for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
    await page.keyboard.press(key);
    walk.push(await page.evaluate(() => {
      const held = document.querySelector('#held');
      return held.hidden ? document.querySelector('#line').value : `[${document.querySelector('#held-text').textContent}]`;
    }));
  }
  check(walk[0].includes('67\u00a0108\u00a0865') && walk[1].startsWith('[') && walk[1] !== walk[0] && walk[2].startsWith('[') &&
    walk[2] !== walk[1] && walk[3] === walk[1] && walk[4] === walk[0] && walk[5] === 'draft' && walk[6] === 'draft',
  '↑ and ↓ walk the lines entered and come back to the line being written', walk);
  await fill('');
  await enter('1 -5 6');
  await page.focus('#line');
  await page.keyboard.press('ArrowUp');
  check(await page.$eval('#line', (i) => i.value) === '1 -5 6', '↑ recalls the line just entered', await page.$eval('#line', (i) => i.value));

  // Bidi: a direction override in the variable changes nothing on screen
  // outside the variable: "= 3" reads left to right.
  {
    const line = '1 -5 6 \u202ey';
    check(await enter(line) === quadratic.solve(line), 'the answer with a bidi control in the variable');
    const order = await page.evaluate(() => {
      const pre = document.querySelector('#answer');
      const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
      for (let node; (node = walker.nextNode());) {
        const i = node.data.indexOf('1 = 3');
        if (i < 0) continue;
        const at = (k) => {
          const range = document.createRange();
          range.setStart(node, k);
          range.setEnd(node, k + 1);
          return range.getBoundingClientRect().left;
        };
        return { equals: at(i + 2), three: at(i + 4) };
      }
      return null;
    });
    check(order && order.equals < order.three, 'the answer reads as it copies: "=" before "3"', order);
  }

  // The graph: markers where the scale puts them, labels, axis names, and
  // readable, unclipped texts.
  const graphs = [
    { line: '1 -5 6', roots: [3, 2], labels: ['x1 = 3', 'x2 = 2'], name: 'x', vertex: '(2.5; -0.25)' },
    { line: '1/2 -3/2 1 t', roots: [2, 1], labels: ['t1 = 2', 't2 = 1'], name: 't' },
    { line: '2 -1 -1 -f', roots: [1, -0.5], labels: ['x1 = 1', 'x2 = -1/2'], name: 'x' },
    { line: '1 2 1 y', roots: [-1], labels: ['y = -1 (вершина)'], name: 'y' },
    { line: '1 0 1', roots: [], labels: [], name: 'x', vertex: '(0; 1)' },
    { line: '1e100 0 -1e100', roots: [1, -1], labels: ['x1 = 1', 'x2 = -1'], name: 'x' },
    { line: '1e-150 -3e-150 2e-150', roots: [2, 1], labels: ['x1 = 2', 'x2 = 1'], name: 'x' },
    // fields split by tabs and Unicode blanks, as the program splits them
    { line: '1\t-5\u30006\u2003z', roots: [3, 2], labels: ['z1 = 3', 'z2 = 2'], name: 'z' },
    { line: '1\u00a0-3\u20092 \t-f', roots: [2, 1], labels: ['x1 = 2', 'x2 = 1'], name: 'x' },
    // far apart, close together, tiny, beyond b·b, long labels
    { line: '1 -1000000000.000000001 1', roots: [1e9, 1e-9], name: 'x', minus: true },
    { line: '1 -2000000.01 1000000010000', roots: [1000000.01, 1000000], name: 'x' },
    { line: '1 0 -1e-18', roots: [1e-9, -1e-9], name: 'x', minus: true },
    { line: '1e-20 1 1', roots: [-1, -1e20], name: 'x', minus: true },
    { line: '1e300 1e300 1e300', roots: [], name: 'x' },
    { line: '1 0 -2 -f', roots: [Math.SQRT2, -Math.SQRT2], name: 'x' },
    { line: `1 -5 6 ${'довгаЗмінна'.repeat(6)}`, roots: [3, 2], name: 'довгаЗмінна'.repeat(6) },
  ];
  for (const width of [360, 1280]) {
    await page.setViewport({ width, height: 800 });
    for (const { line, roots, labels, name, vertex, minus } of graphs) {
      await enter(line);
      const g = await graphOf();
      const what = `${JSON.stringify(line.slice(0, 40))} at ${width} px`;
      check(g.roots !== undefined && g.vertex === 1 && g.curve > 100, `a graph with its curve and vertex for ${what}`, g);
      if (g.roots === undefined) continue;
      const expected = roots.map((x) => g.left + ((x - g.x0) / (g.x1 - g.x0)) * (g.right - g.left));
      check(g.roots.length === roots.length && g.roots.every((cx, i) => Math.abs(cx - expected[i]) < 0.02),
        `the root markers of ${what} at x = ${roots}`, { got: g.roots, expected });
      check(roots.every((x) => x > g.x0 && x < g.x1), `the roots of ${what} inside the view`, g);
      if (labels) check(JSON.stringify(g.labels) === JSON.stringify(labels), `the root labels of ${what}`, g.labels);
      check(g.small.length === 0, `every text of the graph of ${what} at 12 px or more`, g.small);
      check(g.clipped.length === 0, `no text of the graph of ${what} clipped`, g.clipped);
      check([g.xTicks, g.yTicks].every((t) => new Set(t).size === t.length && t.length >= 2), `distinct tick labels on each axis for ${what}`,
        [g.xTicks, g.yTicks]);
      const shownName = g.names[0] ?? '';
      check(g.names.length === 2 && g.names[1] === 'y' && (shownName === name || (shownName.endsWith('…') && name.startsWith(shownName.slice(0, -1)))),
        `the axes named ${name.slice(0, 12)} and y for ${what}`, g.names);
      if (vertex) check(g.note.includes(`Вершина ≈ ${vertex}`), `the vertex's coordinates for ${what}`, g.note);
      if (minus) check([...g.xTicks, ...g.yTicks].some((t) => t.startsWith('-')), `minus signs kept in the ticks of ${what}`, [g.xTicks, g.yTicks]);
    }
  }
  await page.setViewport({ width: 1280, height: 800 });
  for (const line of ['1e999999 1 1', '1 2', `1 ${'9'.repeat(400)} 1`]) {
    await enter(line);
    const g = await graphOf();
    check(g.roots === undefined && g.note.length > 10, `no graph but a note for ${line.slice(0, 30)}`, g);
  }

  // The history: a click shows an older answer again.
  const target = await page.$$('#history button');
  const labels = await historyLabels();
  await target[labels.indexOf('1/2 -3/2 1 t')].click();
  check(await answerText() === quadratic.solve('1/2 -3/2 1 t'), 'a history entry shows its answer again', await answerText());

  // The link: the fragment follows the line shown; opening it solves it.
  check(await page.evaluate(() => location.hash) === `#${encodeURIComponent('1/2 -3/2 1 t')}`, 'the fragment follows the line shown',
    await page.evaluate(() => location.hash));
  await page.evaluate(() => { window.__copied.length = 0; });
  await page.click('#copy-link');
  await until('the link copied', () => window.__copied.length === 1);
  const link = await page.evaluate(() => window.__copied[0]);
  check(link === `${pageUrl}#${encodeURIComponent('1/2 -3/2 1 t')}`, '«Копіювати посилання» copies the page with the line', link);

  // Copy: the answer on the clipboard.
  await page.evaluate(() => { window.__copied.length = 0; });
  await page.click('#copy');
  await until('the answer copied', () => window.__copied.length === 1);
  check(await page.evaluate(() => window.__copied[0]) === quadratic.solve('1/2 -3/2 1 t'), 'copy');

  // Save: the transcript the program writes for these lines.
  await page.evaluate(() => { window.__saved.length = 0; });
  await page.click('#save');
  await until('the transcript saved', () => window.__saved.length === 1);
  const saved = await page.evaluate(async () => ({ name: window.__saved[0].name, text: await window.__saved[0].blob.text() }));
  const expectedTranscript = quadratic.transcript(entered);
  check(saved.name === 'quadratic.txt' && saved.text === expectedTranscript, 'the saved transcript',
    { entered: entered.length, size: saved.text.length, expected: expectedTranscript.length });

  // Keyboard: Tab reaches the button, whose focus shows.
  await page.focus('#line');
  await page.keyboard.press('Tab');
  const focus = await page.evaluate(() => ({ id: document.activeElement.id, outline: getComputedStyle(document.activeElement).outlineStyle }));
  check(focus.id === 'solve' && focus.outline !== 'none', 'Tab to the button, with a visible focus', focus);

  // Cancel: a line held from the worker is cancelled; a new worker answers.
  const made = await page.evaluate(() => window.__workersMade);
  await page.evaluate(() => { window.__held = true; });
  await fill('1 -3 2');
  await page.keyboard.press('Enter');
  await until('the cancel button on', () => !document.querySelector('#cancel').disabled);
  check((await statusText()).startsWith('Обчислюю'), 'the page shows that it is working', await statusText());
  await page.evaluate(() => { window.__held = false; });
  await page.keyboard.press('Escape');
  await until('the line cancelled', () => document.querySelector('#status').textContent === 'Обчислення скасовано.');
  check((await page.evaluate(() => window.__workersMade)) === made + 1, 'Escape cancels and starts a new worker');
  check(await page.$eval('#cancel', (b) => b.disabled), 'cancel is off again');
  check((await enter('1 -3 2')) === quadratic.solve('1 -3 2'), 'the new worker answers');

  // Print: the answer and the graph, without the controls.
  if (!firefox) {
    await page.emulateMediaType('print');
    const printed = await page.evaluate(() => ({
      form: getComputedStyle(document.querySelector('#form')).display,
      answer: getComputedStyle(document.querySelector('#answer')).display,
      graph: document.querySelector('#graph-box svg') !== null && getComputedStyle(document.querySelector('#graph-box svg')).display,
    }));
    check(printed.form === 'none' && printed.answer !== 'none' && printed.graph && printed.graph !== 'none', 'the print style', printed);
    await page.emulateMediaType(null);
  }

  await page.close();

  // What a person sees at 360, 768 and 1280 px, light and dark: a fresh
  // page after three lines.
  page = await openPage();
  await until('the worker ready', () => document.querySelector('#status').textContent.startsWith('Готово'));
  for (const line of ['1 0 1', '2 -4 -6 -f', '1 -5 6']) await enter(line);
  for (const scheme of ['light', 'dark']) {
    let emulated = true;
    try {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    } catch {
      emulated = false;
    }
    if (!emulated && scheme === 'dark') break;
    const colours = await page.evaluate(() => ({ body: getComputedStyle(document.body).backgroundColor, text: getComputedStyle(document.body).color }));
    const lightness = (rgb) => rgb.match(/\d+/g).slice(0, 3).reduce((s, v) => s + Number(v), 0) / 3;
    check(scheme === 'dark' ? lightness(colours.body) < 60 && lightness(colours.text) > 180 : lightness(colours.body) > 200,
      `the ${scheme} theme`, colours);
    for (const width of [360, 768, 1280]) {
      await page.setViewport({ width, height: width === 360 ? 740 : 800 });
      await until('the graph drawn at this width', (w) => {
        const svg = document.querySelector('#graph-box svg');
        return svg && Math.abs(Number(svg.getAttribute('width')) - Math.max(240, Math.floor(document.querySelector('#graph-box').clientWidth))) < 1;
      }, width);
      const layout = await page.evaluate(() => ({
        scroll: document.documentElement.scrollWidth, inner: innerWidth, innerHeight,
        answerTop: document.querySelector('#answer').getBoundingClientRect().top,
        answerBottom: document.querySelector('#answer').getBoundingClientRect().bottom,
      }));
      check(layout.scroll <= layout.inner, `no horizontal scrolling at ${width} px`, layout);
      check(layout.answerTop >= 0 && layout.answerBottom <= layout.innerHeight, `the answer visible without scrolling at ${width} px`, layout);
      const g = await graphOf();
      check(g.small.length === 0 && g.clipped.length === 0, `the graph's texts readable and whole at ${width} px`, g);
      await page.screenshot({ path: join(shots, `quadratic-${width}-${scheme}.png`) });
    }
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]).catch(() => {});
  if (!firefox) {
    // Printed on A4 (its printable area at 14 mm margins is 688 × 1017
    // CSS px): the answer, the graph and its note within the first page;
    // then the sheet of the lines with their answers.
    await page.emulateMediaType('print');
    await page.setViewport({ width: 688, height: 1017 });
    await until('the graph drawn for the page', () => Number(document.querySelector('#graph-box svg')?.getAttribute('width')) <= 688);
    const bottom = await page.evaluate(() => document.querySelector('#graph-note').getBoundingClientRect().bottom + scrollY);
    check(bottom <= 1017, 'printed, the answer and the graph fit on one A4 page', bottom);
    const pdf = Buffer.from(await page.pdf({ format: 'A4' })).toString('latin1');
    const pages = (pdf.match(/\/Type\s*\/Page[^s]/g) ?? []).length;
    check(pages === 2, 'printed on A4: a page for the answer and a page for the lines with their answers', pages);
    await page.emulateMediaType(null);
  }
  await page.close();

  // Opening a link with a line in its fragment solves that line.
  {
    const line = '2 -4 -6 -f ☺';
    page = await openPage({ url: `${pageUrl}#${encodeURIComponent(line)}` });
    await until('the line from the link answered', () => document.querySelectorAll('#history li').length === 1 && !document.querySelector('#status').classList.contains('busy'));
    check(await answerText() === quadratic.solve(line), 'the link solves its line', await answerText());
    await page.evaluate(() => { location.hash = encodeURIComponent('1 2 1 t'); });
    await until('a changed fragment answered', () => document.querySelectorAll('#history li').length === 2);
    check(await answerText() === quadratic.solve('1 2 1 t'), 'a changed fragment solves its line', await answerText());
    await page.close();
  }

  // Without WebAssembly: a clear message, not «Завантаження…» for ever.
  page = await openPage({ before: () => { delete window.WebAssembly; } });
  await until('the message without WebAssembly', () => document.querySelector('#status').textContent.includes('WebAssembly'));
  check(await page.$eval('#solve', (b) => b.disabled), 'nothing to press without WebAssembly');
  await page.close();

  // The module bundled by esbuild for the browser runs in a plain page.
  const esbuild = spawnSync('sh', ['-c', 'command -v esbuild'], { encoding: 'utf8' }).stdout.trim();
  check(esbuild !== '', 'esbuild is installed (scripts/deps test)');
  if (esbuild) {
    const entry = join(scratch, 'entry.mjs');
    writeFileSync(entry, `import { solve, version } from ${JSON.stringify(join(out, 'package', 'index.mjs'))};\nwindow.__bundled = solve('1 -5 6 ' + version.length);\n`);
    const bundled = spawnSync(esbuild, [entry, '--bundle', '--format=esm', '--platform=browser', '--target=es2022', '--log-level=error'], { encoding: 'utf8', maxBuffer: 1 << 28 });
    check(bundled.status === 0, 'esbuild bundles the module for the browser', bundled.stderr);
    if (bundled.status === 0) {
      page = await openPage({ url: 'about:blank' });
      await page.addScriptTag({ content: bundled.stdout, type: 'module' });
      await until('the bundled module answering', () => typeof window.__bundled === 'string');
      check(await page.evaluate(() => window.__bundled) === quadratic.solve(`1 -5 6 ${quadratic.version.length}`), 'the bundled module answers in the browser');
      await page.close();
    }
  }

  if (firefox) {
    // The dark theme in firefox: puppeteer cannot emulate the colour scheme
    // over WebDriver BiDi, so a second firefox is started with the
    // system's dark preference.
    const dark = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, protocolTimeout: 600000,
      extraPrefsFirefox: { 'ui.systemUsesDarkTheme': 1, 'layout.css.prefers-color-scheme.content-override': 0, 'network.proxy.type': 1,
        'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9, 'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9 },
    });
    try {
      page = await dark.newPage();
      await page.setViewport({ width: 360, height: 740 });
      await page.goto(`${pageUrl}#${encodeURIComponent('1 -5 6')}`);
      await until('the line from the link answered in the dark', () => document.querySelectorAll('#history li').length === 1);
      const colours = await page.evaluate(() => ({ body: getComputedStyle(document.body).backgroundColor, text: getComputedStyle(document.body).color }));
      const lightness = (rgb) => rgb.match(/\d+/g).slice(0, 3).reduce((sum, v) => sum + Number(v), 0) / 3;
      check(lightness(colours.body) < 60 && lightness(colours.text) > 180, 'the dark theme in firefox', colours);
      await page.screenshot({ path: join(shots, 'quadratic-360-dark.png') });
    } finally {
      await dark.close().catch(() => {});
    }
  }

  check(problems.length === 0, 'no console error or warning', problems);
  check(requests.length === 0, 'no request beyond the file itself', requests);
} catch (error) {
  failed++;
  console.error(`FAIL [${browserName}] ${error.message}`);
} finally {
  await browser.close().catch(() => {});
  rmSync(scratch, { recursive: true, force: true });
}
if (failed) process.exit(1);
console.log(`the page passed in ${browserName}; screenshots in ${shots}`);
