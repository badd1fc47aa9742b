// The page's worker: loads the module once, then answers one line a message.
// In: { id, line } or { id, over } (a line of more UTF-16 units than the
// program takes bytes).
// Out: { ready, texts } once loaded (or { failed } when
// the module cannot load, as without WebAssembly), then for each line
// { id, answer, fields } (or { id, bytes, cuts, fields } for a long
// answer), or { id, crashed } when the module stopped (the page then starts
// a new worker).
const quadraticCalls = new Promise((resolve) => resolve(wasmBytes(quadraticWasm)))
  .then((wasmBinary) => createQuadratic({ print() {}, printErr() {}, wasmBinary }))
  .then((M) => {
    const calls = moduleCalls(M);
    postMessage({ ready: true, texts: { banner: calls.banner, prompt: calls.prompt, farewell: calls.farewell } });
    return calls;
  }, () => {
    postMessage({ failed: true });
    return null;
  });
// Answers longer than this reach the page as bytes and shortened lines:
// a string of millions of characters costs the page's thread a copy.
const longAnswer = 1 << 18;
const characters = (text) => {
  let pairs = 0;
  const pair = /[\uD800-\uDBFF][\uDC00-\uDFFF]/g;
  while (pair.exec(text)) pairs++;
  return text.length - pairs;
};
onmessage = async (event) => {
  const { id, line, over } = event.data;
  try {
    const calls = await quadraticCalls;
    if (!calls) return;
    const answer = over ? calls.tooLong : calls.solve(line);
    // The fields (their starts): for the graph and for isolating user text
    // on screen.
    const fields = (!over && (answer.startsWith('\n') || line.length <= 1 << 20) ? calls.fields(line) : [])
      .map((field) => (field.length > 1000 ? field.slice(0, 1000) : field));
    if (answer.length <= longAnswer) {
      postMessage({ id, answer, fields });
      return;
    }
    // A long answer travels as its UTF-8 bytes, handed over without a copy
    // (for copying and saving), with its lines for the screen: a long line
    // as its start, the count of characters left out, and its end.
    const bytes = new TextEncoder().encode(answer);
    const cuts = answer.split('\n').map((text) => (text.length > 1000 ? [text.slice(0, 300), characters(text.slice(300, -60)), text.slice(-60)] : text));
    postMessage({ id, bytes, cuts, fields }, [bytes.buffer]);
  } catch {
    postMessage({ id, crashed: true });
  }
};
