// The page's worker: loads the module once, then answers one line a message.
// In: { id, line }. Out: { ready, texts } once loaded (or { failed } when
// the module cannot load, as without WebAssembly), then for each line
// { id, answer, fields }, or { id, crashed } when the module stopped (the
// page then starts a new worker).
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
onmessage = async (event) => {
  const { id, line } = event.data;
  try {
    const calls = await quadraticCalls;
    if (!calls) return;
    const answer = calls.solve(line);
    // The fields: for the graph and for isolating user text on screen.
    const fields = answer.startsWith('\n') || line.length <= 1 << 20 ? calls.fields(line) : [];
    postMessage({ id, answer, fields });
  } catch {
    postMessage({ id, crashed: true });
  }
};
