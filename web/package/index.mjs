// quadratic: a·x² + b·x + c = 0 solved with the working shown, the same
// texts as the console program, in WebAssembly.
// The module's bytes travel inside quadratic.mjs: nothing is read from disk
// or fetched, so the same code runs in browsers, node and bundles.
import createQuadratic, { quadraticWasm } from './quadratic.mjs';
import { moduleCalls, wasmBytes } from './calls.js';

// locateFile: the loader then makes no URL of its own (a bundle's or a
// page's address may not take one).
const calls = moduleCalls(await createQuadratic({ wasmBinary: wasmBytes(quadraticWasm), locateFile: (path) => path }));

// The failures' kinds, by the library's numbering.
const kinds = ['unreadable', 'division_by_zero', 'invalid_operation', 'overflow', 'beyond_double', 'input'];

/** A failure of `discriminant`: `kind` names it, `message` describes it (Ukrainian). */
export class QuadraticError extends Error {
  constructor(kind, message) {
    super(message);
    this.name = 'QuadraticError';
    this.kind = kind;
  }
}

/** The library's version text. */
export const version = calls.version;

/**
 * What the console program writes after its prompt for one input line:
 * the report, an empty line and the factored form, or one failure line.
 * Always ends in a line feed. Never throws for any string.
 */
export function solve(line) {
  return calls.solve(String(line));
}

/**
 * D, √D and the roots of a·x² + b·x + c = 0 as texts, in kind 'Dec'
 * (28-digit decimal floating point, the default) or 'Frc' (exact rationals).
 * Returns { D, sqrtD, roots }: sqrtD is null when D < 0, roots has 0, 1 or
 * 2 entries. Throws QuadraticError for a coefficient the kind cannot read,
 * a zero a, an invalid operation, an overflow or a D beyond doubles.
 */
export function discriminant(a, b, c, kind = 'Dec') {
  if (kind !== 'Dec' && kind !== 'Frc') throw new TypeError("kind must be 'Dec' or 'Frc'");
  const lines = calls.discriminant(String(a), String(b), String(c), kind === 'Frc').split('\n');
  if (lines[0] === 'error') {
    throw new QuadraticError(kinds[Number(lines[1])] ?? 'internal', lines.slice(2).join('\n'));
  }
  return { D: lines[1], sqrtD: lines[2] === 'None' ? null : lines[2], roots: lines.slice(3, -1) };
}

/**
 * The whole output of the console program reading these lines from a file:
 * its banner, a prompt before every answer, and the end of input.
 */
export function transcript(lines) {
  const texts = Array.isArray(lines) && lines.every((line) => typeof line === 'string') ? lines : Array.from(lines, String);
  const whole = calls.transcript(texts);
  if (whole !== null) return whole;
  let out = calls.banner;
  for (const line of texts) out += calls.prompt + calls.solve(line);
  return out + calls.prompt + calls.farewell;
}
