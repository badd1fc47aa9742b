// Puts a module's WebAssembly bytes, as base64, at the end of the loader
// emscripten wrote for it, so the loader needs no file beside it and
// fetches nothing: `export const quadraticWasm` in an ES module,
// `var quadraticWasm` in a classic script. The loader's users pass
// wasmBytes(quadraticWasm) as wasmBinary (calls.js).
// Usage: node embed-wasm.mjs LOADER_JS MODULE_WASM esm|script
import { appendFileSync, readFileSync } from 'node:fs';

const [loader, wasm, form] = process.argv.slice(2);
if (!loader || !wasm || !['esm', 'script'].includes(form)) {
  console.error('usage: node embed-wasm.mjs LOADER_JS MODULE_WASM esm|script');
  process.exit(2);
}
const base64 = readFileSync(wasm).toString('base64');
appendFileSync(loader, `\n${form === 'esm' ? 'export const' : 'var'} quadraticWasm = "${base64}";\n`);
