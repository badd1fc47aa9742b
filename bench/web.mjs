// The page and the JavaScript module, measured (nothing here asserts a
// time): the typical workload through the module under node against the
// native program on the same lines, the page's load to its first answer in
// headless chromium, and the page's size, plain and compressed.
// Usage: node bench/web.mjs OUT_DIR BUILD_DIR [RUNS]
//   OUT_DIR from scripts/web; BUILD_DIR a native build with the program and
//   quadratic_workload (bench/throughput builds build/bench).
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync, brotliCompressSync } from 'node:zlib';

const [outText, buildText, runsText = '5'] = process.argv.slice(2);
if (!outText || !buildText) {
  console.error('usage: node bench/web.mjs OUT_DIR BUILD_DIR [RUNS]');
  process.exit(2);
}
const out = resolve(outText), build = resolve(buildText), runs = Number(runsText);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (start) => Number(process.hrtime.bigint() - start) / 1e9;

// Typical lines: the module (in this process, after loading) against the
// program (a whole process, reading the same lines from a file).
// The Dec lines only, as the figure in bench/README.md was first taken.
const lines = execFileSync(join(build, 'bench', 'quadratic_workload'), ['typical', '200000'], { maxBuffer: 1 << 30 })
  .toString().split('\n').slice(0, -1).filter((line) => !line.includes('-f') && !line.includes('/'));
const workload = lines.join('\n') + '\n';
const quadratic = await import(pathToFileURL(join(out, 'package', 'index.mjs')).href);
const moduleTimes = [], nativeTimes = [];
let moduleOut = '', nativeOut = '';
for (let r = 0; r < runs; r++) {
  let start = process.hrtime.bigint();
  moduleOut = quadratic.transcript(lines);
  moduleTimes.push(seconds(start));
  start = process.hrtime.bigint();
  const run = spawnSync(join(build, 'console', 'quadratic'), [], { input: workload, maxBuffer: 1 << 30 });
  nativeTimes.push(seconds(start));
  nativeOut = run.stdout.toString();
}
if (moduleOut !== nativeOut) throw new Error('the module and the program differ on the workload');
const tm = median(moduleTimes), tn = median(nativeTimes);
console.log(`typical Dec lines, ${lines.length}: module ${tm.toFixed(3)} s (${Math.round(lines.length / tm)} lines/s), ` +
  `program ${tn.toFixed(3)} s (${Math.round(lines.length / tn)} lines/s); the module at ${(tn / tm).toFixed(2)} of native speed`);

// CPU time of typical lines (both kinds; 200,000 for the timer's
// resolution, reported per 20,000): `solve` once a line and
// `transcript` in one call, in this process once warm, against the
// program's CPU time (user + system, from bash's `time`) for the same
// lines read from a file.
{
  const count = 200000, per = 20000 / count;
  const typical = execFileSync(join(build, 'bench', 'quadratic_workload'), ['typical', String(count)], { maxBuffer: 1 << 30 })
    .toString().split('\n').slice(0, -1);
  const cpu = (f) => {
    const start = process.cpuUsage();
    f();
    const used = process.cpuUsage(start);
    return (used.user + used.system) / 1e6;
  };
  quadratic.transcript(typical);
  const solveTimes = [], transcriptTimes = [], nativeCpu = [];
  for (let r = 0; r < runs; r++) {
    solveTimes.push(cpu(() => { for (const line of typical) quadratic.solve(line); }));
    transcriptTimes.push(cpu(() => quadratic.transcript(typical)));
    const shell = spawnSync('bash', ['-c', 'TIMEFORMAT="%3U %3S"; time "$0" >/dev/null', join(build, 'console', 'quadratic')],
      { input: typical.join('\n') + '\n', encoding: 'utf8' });
    nativeCpu.push(shell.stderr.trim().split('\n').pop().split(' ').map(Number).reduce((a, b) => a + b, 0));
  }
  const ts = median(solveTimes) * per, tt = median(transcriptTimes) * per, tn = median(nativeCpu) * per;
  console.log(`typical lines, CPU per 20,000: solve ${ts.toFixed(3)} s, transcript ${tt.toFixed(3)} s, program ${tn.toFixed(3)} s; ` +
    `solve at ${(tn / ts).toFixed(2)} of native`);
}

// The file's size.
const page = readFileSync(join(out, 'quadratic.html'));
console.log(`quadratic.html: ${page.length} bytes, ${gzipSync(page, { level: 9 }).length} gzip -9, ` +
  `${brotliCompressSync(page).length} brotli`);

// Load to the first answer in headless chromium: from navigation to the
// answer of "1 -5 6", entered as soon as the page says it is ready.
const { default: puppeteer } = await import(createRequire(new URL('../tests/web/package.json', import.meta.url)).resolve('puppeteer-core'));
const browser = await puppeteer.launch({
  browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const loads = [];
try {
  const tab = await browser.newPage();
  for (let r = 0; r < runs; r++) {
    const start = process.hrtime.bigint();
    await tab.goto(pathToFileURL(join(out, 'quadratic.html')).href);
    await tab.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Готово'), { timeout: 60000 });
    await tab.type('#line', '1 -5 6');
    await tab.keyboard.press('Enter');
    await tab.waitForFunction(() => document.querySelector('#answer').textContent.includes('(x - 3)(x - 2)'), { timeout: 60000 });
    loads.push(seconds(start));
  }
} finally {
  await browser.close();
}
console.log(`load to first answer in chromium: median ${(median(loads) * 1000).toFixed(0)} ms of ${runs}`);
