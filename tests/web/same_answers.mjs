// The WebAssembly module against the native program: the same lines, the
// same bytes. A table of lines of every kind the console answers, then
// seeded random lines (typical, edge of range, failures, long numbers), all
// fed to the program in one run as a file would be and compared with the
// module's transcript, line by line.
// Usage: node same_answers.mjs PACKAGE_DIR QUADRATIC [COUNT] [SEED]
import { spawnSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { join, resolve } from 'node:path';

const [packageDir, program, countText = '20000', seedText = '20'] = process.argv.slice(2);
if (!packageDir || !program) {
  console.error('usage: node same_answers.mjs PACKAGE_DIR QUADRATIC [COUNT] [SEED]');
  process.exit(2);
}
const quadratic = await import(pathToFileURL(join(resolve(packageDir), 'index.mjs')).href);

const MiB = 1 << 20;
const table = [
  // reports: two roots, one root, none, both kinds, variables, -f
  '1 -5 6', '1 -5 6 y', '1 -5 6 -f', '1 -5 6 t -f', '2 -4 -6 -f', '1/2 -3/2 1 t', '1 0 1', '1 2 1', '-1 4 -4',
  '3 0 0', '1 1.50 0', '0.1 0.2 0.03', '-2.5e3 1e-2 7', '1 0 -2', '1 0 -2 -f', '4 4 1 z -f', '1 -1e10 1',
  '1.000 -3.000 2.000', '.5 5. -0', '-0 1 2', '1 -5 6 x -f extra fields', '1 -5 6 -f -f', '1 -5 6 змінна',
  // separators: tabs, Unicode spaces, their look-alikes
  '1\t-5\t6', '\u00a01\u3000-5\u20096\u202f', '1\u2028-5\u20296\u205f', '  1   -5   6  ', '1\u200b-5 6',
  '1\r-5 6', '1 -5 6\r', '1\u0085-5\u16806', '1\u00ad -5 6',
  // special values and ranges
  'Infinity 1 1', '1 Infinity 1', 'inf -inf 0', 'NaN 1 1', 'sNaN 1 1', '1e999999 1 1', '1e-999999 1 1',
  '9.999999999999999999999999999e999999 9e999999 1', '1 1e999998 1', '1e1000000 1 1', '1 2 3e-1000000',
  '1e400 1e400 1 -f', '1e-400 1 1 -f', '1e308 1e308 1e308', '1 1e200 1 -f',
  // failures
  '', '   ', '1', '1 2', 'a b c', '0 0 0', '0 1 2', '0 0 1', '0 1 2 -f', '1/0 1 1', '3/-4 1 1', '1 2 3/',
  'inf 1 1 -f', '1,5 2 3', '0x10 1 1', '+1 +2 +3', '1e 1 1', '--1 1 1', '1 2 3 \u00ab\u00bb', '\u00ab1\u00bb 2 3',
  // the console's limits, both sides of each
  `${'1'.repeat(4 * MiB)} 1 1`, `${'1'.repeat(4 * MiB + 1)} 1 1`, `1 1 ${'2'.repeat(4 * MiB + 1)}`,
  `1 1 1 ${' '.repeat(64 * MiB - 6)}`, `1 1 1 ${' '.repeat(64 * MiB - 5)}`,
  // long lines of 2-, 3- and 4-byte characters, each both under and over
  // the size up to which the module copies a line through its kept buffer
  // (1 MiB at 3 bytes a UTF-16 unit), then a short line through that buffer
  ...[['д', 340000, 500000], ['中', 349000, 1000000], ['😀', 170000, 600000]].flatMap(([c, under, over]) => [
    `1 -5 6 ${c.repeat(under)}`, `1 -5 6 ${c.repeat(over)}`, `${c.repeat(under)} 1 1`, `1 2 1 ${c}`]),
];

// xorshift128+, as plain numbers: the same lines for the same seed.
function generator(seed) {
  let s0 = BigInt(seed) * 0x9e3779b97f4a7c15n & 0xffffffffffffffffn | 1n, s1 = 0x6a09e667f3bcc909n;
  return () => {
    let x = s0;
    const y = s1;
    s0 = y;
    x ^= (x << 23n) & 0xffffffffffffffffn;
    s1 = x ^ y ^ (x >> 17n) ^ (y >> 26n);
    return Number(((s1 + y) & 0xffffffffffffffffn) >> 11n) / 2 ** 53;
  };
}
const random = generator(Number(seedText));
const int = (n) => Math.floor(random() * n);
const pick = (list) => list[int(list.length)];
const digits = (n) => {
  let s = String(1 + int(9));
  while (s.length < n) s += String(int(10));
  return s;
};

function coefficient(kind) {
  const sign = pick(['', '', '-', '+']);
  switch (kind) {
    case 'typical':
      return pick([
        () => sign + int(200),
        () => sign + int(100) + '.' + digits(1 + int(4)),
        () => sign + '.' + digits(1 + int(3)),
        () => sign + (1 + int(50)) + '/' + (1 + int(50)),
        () => sign + int(10) + 'e' + (int(21) - 10),
        () => sign + digits(1 + int(40)),
        () => sign + '0.' + '0'.repeat(int(6)) + digits(1 + int(6)),
      ])();
    case 'edge':
      return pick([
        () => sign + '1e' + (999990 + int(12)),
        () => sign + digits(28) + 'e' + (999970 + int(60)),
        () => sign + '1e-' + (999990 + int(12)),
        () => sign + pick(['Infinity', 'inf', 'NaN', 'sNaN', '0', '0.000', '0e5']),
        () => sign + digits(28 + int(3)),
        () => sign + '1e' + (300 + int(20)),
        () => sign + '1e-' + (300 + int(30)),
        () => sign + '0.' + digits(29),
      ])();
    case 'failure':
      return pick(['abc', '1/0', '3/-4', '1..2', '1e', '--1', '1,5', '0x1F', '½', '1/2/3', '/2', 'e5', '∞', '١']);
    default: {
      // long numbers: up to 100000 digits
      const n = Math.floor(Math.exp(random() * Math.log(100000)));
      return pick([() => sign + digits(n), () => sign + '0.' + digits(n), () => sign + digits(n) + '/' + digits(1 + int(n))])();
    }
  }
}

const separators = [' ', ' ', ' ', '  ', '\t', '\u00a0', '\u3000', '\u2009', '\u202f', '\u205f', '\u2028', '\r'];
function randomLine() {
  const roll = random();
  const kind = roll < 0.6 ? 'typical' : roll < 0.8 ? 'edge' : roll < 0.99 ? 'failure' : 'long';
  const fields = [];
  const count = random() < 0.05 ? int(3) : 3;
  for (let i = 0; i < count; i++) fields.push(coefficient(kind === 'failure' && random() < 0.6 ? 'typical' : kind));
  if (random() < 0.25) fields.push(pick(['y', 't', 'z', 'х', 'λ', 'var_1', '-f']));
  if (random() < 0.15) fields.push('-f');
  if (random() < 0.03) fields.push(pick(['extra', '-f', '1']));
  const separator = random() < 0.8 ? ' ' : pick(separators);
  const lead = random() < 0.1 ? pick(separators) : '';
  return lead + fields.join(separator);
}

const lines = [...table];
for (let i = 0, n = Number(countText); i < n; i++) lines.push(randomLine());

// The program reads the lines as a file; its output is the transcript.
const run = spawnSync(program, [], { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 });
if (run.status !== 0) {
  console.error(`${program} ended with status ${run.status}: ${run.stderr}`);
  process.exit(1);
}
// Compared as bytes: exact rationals of a million digits make the whole
// output longer than a string may be.
const native = run.stdout;
const banner = Buffer.from(quadratic.transcript([]).slice(0, -3));
const show = (text) => JSON.stringify(text.length > 300 ? text.slice(0, 300) + '…' : text);
const at_most = (from, size) => native.subarray(from, Math.min(native.length, from + size)).toString('utf8');
let failures = 0;
let at = banner.length;
if (!native.subarray(0, banner.length).equals(banner)) {
  console.error(`the banner differs: ${show(at_most(0, banner.length))}`);
  process.exit(1);
}
for (const [i, line] of lines.entries()) {
  const expected = Buffer.from(': ' + quadratic.solve(line));
  if (native.subarray(at, at + expected.length).equals(expected)) {
    at += expected.length;
    continue;
  }
  console.error(`line ${i + 1} ${show(line)}:\n  module  ${show(expected.toString())}\n  program ${show(at_most(at, expected.length + 40))}`);
  if (++failures >= 5) break;
  // Resynchronise at the program's next prompt after this answer.
  const next = native.indexOf('\n: ', at);
  if (next < 0) break;
  at = next + 1;
}
if (!failures && at_most(at, 10) !== ': \n') {
  console.error(`the end differs: ${show(at_most(at, 300))}`);
  failures++;
}
// transcript() in one call: the program's whole output for a run of lines.
{
  const some = lines.slice(table.length, table.length + 500).filter((line) => line.length < 1000);
  const whole = spawnSync(program, [], { input: some.join('\n') + '\n', maxBuffer: 1 << 30 }).stdout.toString();
  const got = quadratic.transcript(some);
  if (got !== whole) {
    let at = 0;
    while (at < got.length && got[at] === whole[at]) at++;
    console.error(`transcript() of ${some.length} lines differs from the program's output at ${at}: ${show(got.slice(Math.max(0, at - 100), at + 100))}`);
    failures++;
  }
}
if (failures) process.exit(1);
console.log(`${lines.length} lines: the module's answers are the program's, byte for byte`);
