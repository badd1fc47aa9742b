// Puts the page together as one file: the worker's script (the module built
// by emscripten with the module inside, the calls and the worker's loop) as
// a string in the page's script, the styles, and a Content-Security-Policy
// that allows exactly this script and these styles by their hashes, the
// worker from a blob: URL and the compiling of WebAssembly, and nothing else.
// Usage: node assemble.mjs WEB_DIR WORKER_JS OUT_HTML
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [web, workerModule, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');
const calls = read(join(web, 'calls.js')).replace(/^export function /gm, 'function ');
const workerSource = [read(workerModule), calls, read(join(web, 'worker.js'))].join('\n');
// Inside the page's script element: no "</script" or "<!--" may appear.
const literal = JSON.stringify(workerSource).replace(/<\//g, '<\\/').replace(/<!--/g, '<\\!--');
const script = `'use strict';\nconst workerSource = ${literal};\n${read(join(web, 'page.js'))}`;
const style = read(join(web, 'page.css'));
for (const [name, text] of [['script', script], ['style', style]]) {
  if (new RegExp(`</${name}`, 'i').test(text)) throw new Error(`the page's ${name} holds </${name}`);
}
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const csp = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  'worker-src blob:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const page = read(join(web, 'page.html'))
  .replace('@CSP@', () => csp)
  .replace('@STYLE@', () => style)
  .replace('@SCRIPT@', () => script);
writeFileSync(output, page);
