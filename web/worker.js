// The page's worker: loads the module once, then answers one line a message.
// In: { id, line }. Out: { ready, texts } once loaded, then for each line
// { id, answer, fields }, or { id, crashed } when the module stopped (the
// page then starts a new worker).
const quadraticCalls = createQuadratic({ print() {}, printErr() {} }).then((M) => {
  const calls = moduleCalls(M);
  postMessage({ ready: true, texts: { banner: calls.banner, prompt: calls.prompt, farewell: calls.farewell } });
  return calls;
});
onmessage = async (event) => {
  const { id, line } = event.data;
  try {
    const calls = await quadraticCalls;
    const answer = calls.solve(line);
    // The coefficients' texts, for the graph only when the line was solved.
    const fields = answer.startsWith('\n') ? calls.fields(line) : [];
    postMessage({ id, answer, fields });
  } catch {
    postMessage({ id, crashed: true });
  }
};
