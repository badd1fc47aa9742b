// The JavaScript module through a bundler: esbuild bundles a small program
// that imports it for node, and the bundle, moved away from the package's
// folder, answers as the module does. (browser.mjs runs the browser bundle.)
// Usage: node bundle.mjs PACKAGE_DIR
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageText] = process.argv.slice(2);
if (!packageText) {
  console.error('usage: node bundle.mjs PACKAGE_DIR');
  process.exit(2);
}
const packageDir = resolve(packageText);
const quadratic = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const scratch = mkdtempSync(join(tmpdir(), 'quadratic-bundle-'));
let failed = false;
try {
  const entry = join(scratch, 'entry.mjs');
  writeFileSync(entry, `import { solve, discriminant } from ${JSON.stringify(join(packageDir, 'index.mjs'))};
console.log(JSON.stringify([solve('1 -5 6'), solve('1/2 -3/2 1 t'), discriminant('2', '-4', '-6', 'Frc')]));
`);
  const bundle = join(scratch, 'bundle.mjs');
  const built = spawnSync('esbuild', [entry, '--bundle', '--format=esm', '--platform=node', '--target=node18', `--outfile=${bundle}`, '--log-level=error'],
    { encoding: 'utf8' });
  if (built.error || built.status !== 0) throw new Error(`esbuild failed: ${built.error?.message ?? built.stderr}`);
  rmSync(entry);
  const ran = spawnSync(process.execPath, [bundle], { encoding: 'utf8', cwd: scratch, timeout: 120000 });
  const expected = JSON.stringify([quadratic.solve('1 -5 6'), quadratic.solve('1/2 -3/2 1 t'), quadratic.discriminant('2', '-4', '-6', 'Frc')]);
  if (ran.status !== 0 || ran.stdout.trim() !== expected) {
    failed = true;
    console.error(`FAIL the node bundle's answers\n  saw: ${JSON.stringify({ status: ran.status, stdout: ran.stdout.slice(0, 500), stderr: ran.stderr.slice(0, 500) })}`);
  }
} catch (error) {
  failed = true;
  console.error(`FAIL ${error.message}`);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
if (failed) process.exit(1);
console.log('the module works bundled for node');
