// The calls into the WebAssembly module (web/module.cpp), shared by the ES
// module (package/index.mjs) and the page's worker: UTF-8 bytes in, the
// result copied out of the module's memory.

// The module's bytes from the base64 text the build puts next to its
// loader (no file to find and nothing to fetch, in a browser, in node or
// in a bundle).
export function wasmBytes(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

export function moduleCalls(M) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // Short texts go through one buffer in the module's memory, kept between
  // calls; long ones get room of their exact size, freed after the call.
  let scratch = 0, capacity = 0;
  const result = () => {
    const at = M._q_result();
    return decoder.decode(M.HEAPU8.subarray(at, at + M._q_result_size()));
  };
  // Runs `call` with each text written into the module's memory as
  // (pointer, size) pairs, and returns the result's text.
  const withTexts = (texts, call) => {
    const worst = texts.reduce((n, text) => n + 3 * text.length, 0);
    const args = [];
    if (worst <= 1 << 20) {
      if (worst > capacity) {
        if (scratch) M._q_free(scratch);
        capacity = Math.max(worst, 2 * capacity, 1024);
        scratch = M._q_alloc(capacity);
      }
      // The memory may have grown in q_alloc: HEAPU8 is read after it.
      let at = scratch;
      for (const text of texts) {
        const { written } = encoder.encodeInto(text, M.HEAPU8.subarray(at, at + 3 * text.length));
        args.push(at, written);
        at += written;
      }
      call(...args);
      return result();
    }
    const held = [];
    try {
      for (const text of texts) {
        const bytes = encoder.encode(text);
        const at = M._q_alloc(bytes.length);
        held.push(at);
        M.HEAPU8.set(bytes, at);
        args.push(at, bytes.length);
      }
      call(...args);
      return result();
    } finally {
      for (const at of held) M._q_free(at);
    }
  };
  const text = (which) => {
    M._q_text(which);
    return result();
  };
  // A line of more UTF-16 units than the console takes bytes has more
  // bytes still (every unit is at least one): its answer needs no copy.
  const maxLineBytes = 64 * 1024 * 1024;
  const tooLong = text(4);
  return {
    solve: (line) => (line.length > maxLineBytes ? tooLong : withTexts([line], (p, n) => M._q_solve(p, n))),
    // Lines without a line feed of their own, in one call (null when one
    // holds a line feed, or the text would pass the module's 4 GB).
    transcript: (lines) => {
      if (lines.some((line) => line.includes('\n'))) return null;
      const text = lines.join('\n');
      return text.length > 1 << 30 ? null : withTexts([text], (p, n) => M._q_transcript(p, n, lines.length));
    },
    fields: (line) => withTexts([line], (p, n) => M._q_fields(p, n)).split('\n').slice(0, -1),
    tooLong,
    discriminant: (a, b, c, frc) =>
      withTexts([a, b, c], (...args) => M._q_discriminant(...args, frc ? 1 : 0)),
    banner: text(0),
    prompt: text(1),
    farewell: text(2),
    version: text(3),
  };
}
