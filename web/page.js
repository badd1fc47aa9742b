// The page: the input line (typed, pasted, or lines from a file), the
// answers from the worker, the graph, the history, the link and the saved
// transcript. `workerSource` (the module and the worker's script) is put in
// front of this script when the page is built.
//
// The main thread stays light whatever the input: lines longer than
// LONG_LINE never enter the text box (a summary stands in for them), answer
// lines longer than LONG_ANSWER_LINE are shown shortened, and every line is
// solved in the worker.
(() => {
  const $ = (id) => document.getElementById(id);
  const form = $('form'), input = $('line'), answerBox = $('answer'), answerNote = $('answer-note'), status = $('status');
  const cancelButton = $('cancel'), copyButton = $('copy'), saveAnswerButton = $('save-answer'), linkButton = $('copy-link');
  const saveButton = $('save'), openButton = $('open'), fileInput = $('file');
  const heldBox = $('held'), heldText = $('held-text'), dropButton = $('drop');
  const historyList = $('history'), graphBox = $('graph-box'), graphNote = $('graph-note'), printSheet = $('print-sheet');
  const SVG = 'http://www.w3.org/2000/svg';

  const LONG_LINE = 2000; // longer lines stay out of the text box
  const LONG_ANSWER_LINE = 1000; // longer answer lines are shown shortened
  const LONG_LINK = 4000; // longer lines are not put in the address
  // More UTF-16 units than the program takes bytes in a line: more bytes
  // too (a unit is at least one), so its answer is the program's limit.
  const MAX_LINE = 64 * 1024 * 1024;

  const entries = []; // { number, line, answer, fields }, oldest first
  let texts = null; // the console's banner, prompt and farewell
  let worker = null, workerUrl = null, pending = null, nextId = 1, current = null;
  let queue = []; // lines waiting for the worker, in order
  let held = null; // a long line kept out of the text box
  let batch = 0, batchDone = 0; // lines sent at once (a paste or a file) and answered so far

  // ---- Small helpers ---------------------------------------------------

  // 4194305 -> "4 194 305" (no-break spaces).
  const grouped = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
  // The Ukrainian plural: 1 символ, 2 символи, 5 символів, 21 символ.
  const plural = (n, one, few, many) => {
    const tens = n % 100, units = n % 10;
    if (tens >= 11 && tens <= 14) return many;
    return units === 1 ? one : units >= 2 && units <= 4 ? few : many;
  };
  // Characters as a person counts them: a surrogate pair is one.
  const characters = (text) => {
    let pairs = 0;
    const pair = /[\uD800-\uDBFF][\uDC00-\uDFFF]/g;
    while (pair.exec(text)) pairs++;
    return text.length - pairs;
  };
  const lineSummary = (text) => {
    const n = characters(text);
    return `рядок із ${grouped(n)} ${plural(n, 'символу', 'символів', 'символів')}`;
  };
  // What the program takes for blanks between fields.
  const BLANKS = /^[ \t\n\r\v\f\u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]+$/;
  // Characters that can turn the direction of the text around them.
  const BIDI = /[\u0590-\u08ff\u200e\u200f\u202a-\u202e\u2066-\u2069\ufb1d-\ufdff\ufe70-\ufefc]|\ud802[\udc00-\udfff]|\ud83a[\udc00-\udfff]/;

  const setStatus = (text, busy) => {
    status.textContent = text;
    status.classList.toggle('busy', !!busy);
  };

  // ---- The worker ------------------------------------------------------

  function startWorker() {
    if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      const data = event.data;
      if (data.ready) {
        // Only the first worker's readiness is news; a restarted one's
        // status (cancelled, stopped) stays.
        if (!texts && !pending) setStatus('Готово: введіть рівняння і натисніть Enter.');
        texts = data.texts;
        return;
      }
      if (data.failed) {
        noWebAssembly();
        return;
      }
      if (!pending || data.id !== pending.id) return;
      if (data.crashed) {
        finishWithout('Не вдалося обробити цей рядок: обчислювачу забракло пам’яті або він зупинився. Спробуйте ще раз.');
        restartWorker();
        return;
      }
      const entry = { number: entries.length + 1, line: pending.line, fields: data.fields };
      if (data.bytes) {
        // A long answer: its bytes, and its lines shortened for the screen.
        entry.bytes = data.bytes;
        entry.cuts = data.cuts;
        entry.answer = data.cuts.map((l) => (typeof l === 'string' ? l : `${l[0]}…${l[2]}`)).join('\n');
      } else {
        entry.answer = data.answer;
      }
      pending = null;
      entries.push(entry);
      addToHistory(entry);
      batchDone++;
      // Of many lines at once only the last answer is shown.
      if (queue.length === 0) show(entry);
      sendNext();
    };
    worker.onerror = (event) => {
      event.preventDefault();
      if (pending) finishWithout('Не вдалося обробити цей рядок: обчислювач зупинився. Спробуйте ще раз.');
      restartWorker();
    };
  }

  function restartWorker() {
    if (worker) worker.terminate();
    startWorker();
  }

  function noWebAssembly() {
    if (worker) worker.terminate();
    worker = null;
    queue = [];
    pending = null;
    for (const button of form.querySelectorAll('button')) button.disabled = true;
    setStatus('Ця сторінка розв’язує рівняння за допомогою WebAssembly, а цей браузер його не виконує (або його вимкнено). ' +
      'Відкрийте сторінку в сучасному браузері (Firefox, Chromium, Chrome, Edge, Safari) або ввімкніть WebAssembly.');
  }

  function finishWithout(message) {
    pending = null;
    queue = [];
    cancelButton.disabled = true;
    setStatus(message);
  }

  // Sends the next waiting line to the worker, or ends the work.
  function sendNext() {
    if (pending) return;
    if (queue.length === 0) {
      cancelButton.disabled = true;
      if (batch > 1) setStatus(`Розв’язано ${grouped(batchDone)} ${plural(batchDone, 'рядок', 'рядки', 'рядків')}.`);
      else setStatus('');
      return;
    }
    const line = queue.shift();
    pending = { id: nextId++, line };
    cancelButton.disabled = false;
    const which = batch > 1 ? ` рядок ${grouped(batchDone + 1)} із ${grouped(batch)}` : '';
    setStatus(`Обчислюю${which}… (Esc або «Скасувати» зупиняє)`, true);
    // A line longer than the program takes does not go at all (a copy of
    // 64 MiB is not free); the worker answers with the program's limit.
    if (line.length > MAX_LINE) worker.postMessage({ id: pending.id, over: true });
    else worker.postMessage({ id: pending.id, line });
  }

  // Lines entered at once are answered in order, each added to the history.
  function solveLines(lines) {
    if (!worker) return;
    for (const line of lines) remember(line);
    if (!pending && queue.length === 0) batch = batchDone = 0;
    queue.push(...lines);
    batch += lines.length;
    sendNext();
  }

  // ---- The input line --------------------------------------------------

  // The lines of a text as the program reads them from a file: each ends at
  // a line feed; a last line without one counts; nothing is joined.
  function linesOf(text) {
    const lines = [];
    let at = 0;
    for (let end; (end = text.indexOf('\n', at)) >= 0; at = end + 1) lines.push(text.slice(at, end));
    if (at < text.length) lines.push(text.slice(at));
    return lines;
  }

  // The text being edited: the long line held out of the box, or the box's.
  const editedText = () => (held !== null ? held : input.value);
  function setEditedText(text) {
    if (text.length > LONG_LINE) {
      hold(text);
    } else {
      release();
      input.value = text;
      input.setSelectionRange(text.length, text.length);
    }
  }
  function hold(text) {
    held = text;
    input.value = '';
    heldText.textContent = `У полі: ${lineSummary(text)} (задовгий, щоб показати; Enter розв’язує його).`;
    heldBox.hidden = false;
  }
  function release() {
    held = null;
    heldBox.hidden = true;
    heldText.textContent = '';
  }
  dropButton.addEventListener('click', () => {
    release();
    input.focus();
  });
  input.addEventListener('input', () => {
    if (held !== null && input.value !== '') release();
  });

  input.addEventListener('paste', (event) => {
    const data = event.clipboardData;
    if (!data) return;
    const text = data.getData('text/plain');
    if (text.includes('\n')) {
      event.preventDefault();
      solveLines(linesOf(text));
    } else if (text.length > LONG_LINE || held !== null) {
      event.preventDefault();
      const before = held !== null ? held : input.value.slice(0, input.selectionStart);
      const after = held !== null ? '' : input.value.slice(input.selectionEnd);
      setEditedText(before + text + after);
    }
  });

  openButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', async () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    try {
      const text = await file.text();
      const lines = linesOf(text);
      if (lines.length === 0) setStatus(`Файл «${file.name}» порожній.`);
      else solveLines(lines);
    } catch {
      setStatus(`Не вдалося прочитати файл «${file.name}».`);
    }
  });

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!worker) return;
    solveLines([editedText()]);
  });

  function cancel() {
    if (!pending) return;
    restartWorker();
    finishWithout('Обчислення скасовано.');
    input.focus();
  }
  cancelButton.addEventListener('click', cancel);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && pending) cancel();
  });

  // ↑ and ↓ walk the lines entered, as the program's history does: empty
  // lines and repeats of the last are not kept; a line changed while walking
  // stays changed until a line is entered.
  const recalled = [];
  let recallAt = 0;
  const changed = new Map();
  function remember(line) {
    if (line !== '' && line !== recalled[recalled.length - 1]) recalled.push(line);
    changed.clear();
    recallAt = recalled.length;
  }
  input.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const step = event.key === 'ArrowUp' ? -1 : event.key === 'ArrowDown' ? 1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const to = recallAt + step;
    if (to < 0 || to > recalled.length) return;
    changed.set(recallAt, editedText());
    recallAt = to;
    setEditedText(changed.has(to) ? changed.get(to) : to === recalled.length ? '' : recalled[to]);
  });

  // ---- The answer ------------------------------------------------------

  // User text in the answer, isolated for bidi so that the screen reads as
  // the copy does: the fields the line holds, and what a failure quotes.
  function isolating(entry) {
    const tokens = [...new Set(entry.fields.filter((f) => BIDI.test(f)))].sort((x, y) => y.length - x.length);
    return tokens.length > 0 || BIDI.test(entry.answer) ? tokens : null;
  }
  function appendIsolated(parent, text, tokens) {
    if (!tokens) {
      parent.append(text);
      return;
    }
    let at = 0;
    while (at < text.length) {
      let best = -1, token = '';
      for (const t of tokens) {
        const i = text.indexOf(t, at);
        if (i >= 0 && (best < 0 || i < best)) [best, token] = [i, t];
      }
      const quote = text.indexOf('«', at);
      if (quote >= 0 && (best < 0 || quote < best)) {
        const end = text.indexOf('»', quote + 1);
        if (end > quote) [best, token] = [quote + 1, text.slice(quote + 1, end)];
      }
      if (best < 0) break;
      parent.append(text.slice(at, best));
      const bdi = document.createElement('bdi');
      bdi.textContent = token;
      parent.append(bdi);
      at = best + token.length;
      if (token === '') at++;
    }
    parent.append(text.slice(at));
  }

  // An answer line too long to lay out quickly: its start and end, and
  // how much is left out.
  function appendCut(parent, [head, left, tail], tokens) {
    appendIsolated(parent, head, tokens);
    const cut = document.createElement('span');
    cut.className = 'cut';
    cut.textContent = `… ще ${grouped(left)} ${plural(left, 'символ', 'символи', 'символів')} …`;
    parent.append(cut);
    appendIsolated(parent, tail, tokens);
  }
  const cutOf = (text) => [text.slice(0, 300), characters(text.slice(300, text.length - 60)), text.slice(text.length - 60)];

  // The whole answer: as text, or as a part of a file.
  const decoder = new TextDecoder();
  const wholeAnswer = (entry) => (entry.bytes ? decoder.decode(entry.bytes) : entry.answer);
  const answerPart = (entry) => entry.bytes ?? entry.answer;

  function show(entry) {
    current = entry;
    const tokens = isolating(entry);
    const box = document.createDocumentFragment();
    let shortened = false;
    const lines = entry.cuts ?? entry.answer.split('\n');
    lines.forEach((line, i) => {
      if (typeof line !== 'string' || line.length > LONG_ANSWER_LINE) {
        appendCut(box, typeof line === 'string' ? cutOf(line) : line, tokens);
        shortened = true;
      } else {
        appendIsolated(box, line, tokens);
      }
      if (i < lines.length - 1) box.append('\n');
    });
    answerBox.replaceChildren(box);
    answerNote.hidden = !shortened;
    answerNote.textContent = shortened
      ? 'Довгі рядки відповіді показано скорочено; «Копіювати відповідь» і «Зберегти відповідь» дають її повністю.'
      : '';
    copyButton.disabled = saveAnswerButton.disabled = linkButton.disabled = false;
    saveButton.disabled = entries.length === 0;
    for (const button of historyList.querySelectorAll('button[aria-current="true"]')) button.setAttribute('aria-current', 'false');
    if (entry.button) entry.button.setAttribute('aria-current', 'true');
    keepLink(entry.line);
    drawGraph(entry);
  }

  // How a line is named in the history: its text, or words for what the
  // eye cannot see.
  function historyLabel(button, line) {
    const name = (text) => {
      const span = document.createElement('span');
      span.className = 'name';
      span.textContent = text;
      return span;
    };
    if (line === '') {
      button.append(name('(порожній рядок)'));
    } else if (line.length <= LONG_LINE && BLANKS.test(line)) {
      const n = characters(line);
      button.append(name(`(лише пропуски: ${n} ${plural(n, 'символ', 'символи', 'символів')})`));
    } else {
      const bdi = document.createElement('bdi');
      bdi.textContent = line.length > 120 ? line.slice(0, 120) + '…' : line;
      button.append(bdi);
      if (line.length > 120) button.append(' ', name(`(${lineSummary(line)})`));
    }
  }

  function addToHistory(entry) {
    const item = document.createElement('li');
    item.value = entry.number;
    const button = document.createElement('button');
    button.type = 'button';
    entry.button = button;
    historyLabel(button, entry.line);
    button.addEventListener('click', () => show(entry));
    item.append(button);
    historyList.prepend(item);
  }

  async function copyText(text, done) {
    try {
      await navigator.clipboard.writeText(text);
      setStatus(done);
      return true;
    } catch {
      return false;
    }
  }

  copyButton.addEventListener('click', async () => {
    if (!current) return;
    if (await copyText(wholeAnswer(current), 'Відповідь скопійовано.')) return;
    // Without the clipboard, the answer is selected for Ctrl+C (when it is
    // shown whole; a shortened one is saved instead).
    if (!answerNote.hidden) {
      saveText([answerPart(current)], 'quadratic-answer.txt');
      setStatus('Буфер обміну недоступний: відповідь збережено у файл.');
      return;
    }
    const range = document.createRange();
    range.selectNodeContents(answerBox);
    const selection = getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    setStatus('Відповідь виділено: натисніть Ctrl+C, щоб скопіювати.');
  });

  // Saves a file of these parts (texts and UTF-8 bytes).
  function saveText(parts, name) {
    const url = URL.createObjectURL(new Blob(parts, { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  saveAnswerButton.addEventListener('click', () => {
    if (current) saveText([answerPart(current)], 'quadratic-answer.txt');
  });

  // The transcript the program writes for these lines read from a file.
  function transcript() {
    const parts = [texts.banner];
    for (const entry of entries) parts.push(texts.prompt, answerPart(entry));
    parts.push(texts.prompt, texts.farewell);
    return parts;
  }
  saveButton.addEventListener('click', () => {
    if (texts && entries.length) saveText(transcript(), 'quadratic.txt');
  });

  // ---- The link --------------------------------------------------------

  // The address carries the line shown in its fragment (which is never
  // sent anywhere): opening it solves that line.
  let linked = null;
  function keepLink(line) {
    linked = line.length <= LONG_LINK ? line : null;
    const base = location.href.replace(/#.*$/s, '');
    try {
      history.replaceState(null, '', linked === null ? base : `${base}#${encodeURIComponent(linked)}`);
    } catch {
      // An address that cannot be changed keeps its old fragment.
    }
  }
  function lineFromAddress() {
    const fragment = location.hash.slice(1);
    if (fragment === '') return null;
    try {
      return decodeURIComponent(fragment);
    } catch {
      return fragment;
    }
  }
  window.addEventListener('hashchange', () => {
    const line = lineFromAddress();
    if (line !== null && line !== linked) {
      setEditedText(line);
      solveLines([line]);
    }
  });
  linkButton.addEventListener('click', async () => {
    if (linked === null) {
      setStatus('Рядок задовгий для посилання.');
      return;
    }
    if (!(await copyText(location.href, 'Посилання скопійовано.'))) setStatus(`Посилання: ${location.href}`);
  });

  // ---- Printing: the history as a sheet of equations and answers --------

  window.addEventListener('beforeprint', () => {
    printSheet.replaceChildren();
    if (entries.length === 0) return;
    const title = document.createElement('h2');
    title.textContent = 'Введені рядки та відповіді';
    printSheet.append(title);
    for (const entry of entries) {
      const item = document.createElement('div');
      item.className = 'sheet-entry';
      const line = document.createElement('div');
      line.append(`${entry.number}. `);
      historyLabel(line, entry.line);
      const answer = document.createElement('pre');
      const shown = entry.answer.split('\n').map((l) => (l.length > 200 ? `${l.slice(0, 150)}… (${lineSummary(l)})` : l));
      answer.textContent = shown.join('\n');
      item.append(line, answer);
      printSheet.append(item);
    }
  });
  window.addEventListener('afterprint', () => printSheet.replaceChildren());

  // ---- The graph -------------------------------------------------------

  // A number's text as the library writes it (1.5, -1E+3, Infinity, -3/2),
  // as a double: only to place it on the screen.
  function placeable(text) {
    const slash = text.indexOf('/');
    const value = slash < 0 ? Number(text) : Number(text.slice(0, slash)) / Number(text.slice(slash + 1));
    return Number.isFinite(value) ? value : NaN;
  }

  // The report's roots: its lines "name = value" after D and √D.
  function rootsOf(answer) {
    const lines = answer.split('\n', 6);
    const roots = [];
    for (const line of lines.slice(3)) {
      if (line === '') break;
      const at = line.indexOf(' = ');
      if (at > 0) roots.push({ label: line.length > 200 ? line.slice(0, 200) : line, value: placeable(line.slice(at + 3, at + 3 + 400)) });
    }
    return roots;
  }

  // The variable's name from the line's fields, by the program's rules.
  function variableOf(fields) {
    const options = fields.slice(3);
    if (options.length >= 2 && options[1] === '-f') return options[0];
    if (options.length >= 1 && options[0] !== '-f') return options[0];
    return 'x';
  }

  // v·2^k without overflow in the middle.
  const scaled = (v, k) => v * 2 ** Math.trunc(k / 2) * 2 ** (k - Math.trunc(k / 2));
  const exponentOf = (v) => Math.floor(Math.log2(Math.abs(v)));
  const LOG10_2 = Math.log10(2);

  // The decimal text of n·10^p, n an integer: plain for moderate
  // magnitudes, with an exponent otherwise; "-" for minus.
  function decimalText(n, p) {
    if (n === 0) return '0';
    let digits = String(Math.abs(n)), exp = p;
    while (digits.length > 1 && digits.endsWith('0')) {
      digits = digits.slice(0, -1);
      exp++;
    }
    const sign = n < 0 ? '-' : '';
    const sci = digits.length - 1 + exp; // the exponent of the first digit
    if (sci >= -4 && sci < 7) {
      if (exp >= 0) return sign + digits + '0'.repeat(exp);
      const point = digits.length + exp;
      return sign + (point > 0 ? `${digits.slice(0, point)}.${digits.slice(point)}` : `0.${'0'.repeat(-point)}${digits}`);
    }
    return `${sign}${digits[0]}${digits.length > 1 ? '.' + digits.slice(1) : ''}e${sci}`;
  }

  // Round ticks (1, 2 or 5 times a power of ten) on an axis whose values
  // are t·2^e for t in [low, high], about `count` of them, each with its
  // exact decimal text: distinct values, distinct texts.
  function ticks(low, high, e, count) {
    const logStep = Math.log10((high - low) / count) + e * LOG10_2;
    let p = Math.floor(logStep);
    const f = 10 ** (logStep - p);
    let m = f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10;
    if (m === 10) {
      m = 1;
      p++;
    }
    const step = m * 10 ** (p - e * LOG10_2);
    const first = Math.ceil(low / step), last = Math.floor(high / step);
    if (!Number.isFinite(step) || step <= 0 || Math.abs(first) > 1e15 || Math.abs(last) > 1e15) return null;
    const out = [];
    for (let k = first; k <= last && out.length < 60; k++) out.push({ at: k * step, text: decimalText(k * m, p) });
    return out;
  }

  // A value t·2^e as a short text for a reader (six digits).
  function approximate(t, e) {
    if (t === 0) return '0';
    const v = scaled(t, e);
    let mantissa, p;
    if (Number.isFinite(v)) {
      [mantissa, p] = v.toExponential(5).split('e').map(Number);
    } else {
      const log = Math.log10(Math.abs(t)) + e * LOG10_2;
      p = Math.floor(log);
      mantissa = Math.sign(t) * Number((10 ** (log - p)).toFixed(5));
    }
    return p >= -4 && p < 7 ? String(Number((mantissa * 10 ** p).toPrecision(6))) : `${mantissa}e${p}`;
  }

  function svgElement(name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // The view, from values scaled by powers of two so that any parabola
  // whose vertex and roots are doubles can be placed: x = u·2^ex for u in
  // [u0, u1], y = w·2^ey for w in [w0, w1].
  function view(a, b, c, roots) {
    const e = exponentOf(Math.max(Math.abs(a), Math.abs(b), Math.abs(c)));
    const [A, B, C] = [a, b, c].map((v) => scaled(v, -e));
    const r = roots.map((root) => root.value);
    let xv, half, yv; // yv scaled by 2^-e
    if (r.length === 2) {
      xv = r[0] / 2 + r[1] / 2;
      half = 2 * Math.abs(r[0] / 2 - r[1] / 2);
      yv = -A * (half / 2) * (half / 2);
    } else {
      xv = r.length === 1 ? r[0] : -(B / A) / 2;
      yv = r.length === 1 ? 0 : C - (B * (B / A)) / 4;
      half = yv !== 0 ? 2 * Math.sqrt(Math.abs(yv / A)) : Math.max(1, Math.abs(xv) / 2);
    }
    if (![xv, half, yv].every(Number.isFinite) || !(half > 0)) return null;
    // Points closer than the doubles can tell apart at this magnitude.
    if (half < Math.abs(xv) * 1e-9) return null;
    const ex = exponentOf(Math.max(Math.abs(xv), half));
    const uv = scaled(xv, -ex), uh = scaled(half, -ex);
    // y = A·half²·s² + yv at x = xv + s·half, s in [-1, 1].
    const P = A * half * half;
    if (!Number.isFinite(P)) return null;
    const samples = [];
    for (let i = 0; i <= 200; i++) {
      const s = -1 + i / 100;
      samples.push([uv + s * uh, P * s * s + yv]);
    }
    const ys = samples.map((p) => p[1]);
    let low = Math.min(0, ...ys), high = Math.max(0, ...ys);
    const pad = (high - low) * 0.08;
    low -= pad;
    high += pad;
    if (!Number.isFinite(high - low) || !(high > low)) return null;
    const ey = exponentOf(Math.max(Math.abs(low), Math.abs(high)));
    const w = (v) => scaled(v, -ey);
    return {
      u0: uv - uh, u1: uv + uh, ex, w0: w(low), w1: w(high), ey: ey + e,
      vertex: [uv, w(yv)], roots: r.map((x) => scaled(x, -ex)),
      samples: samples.map(([u, y]) => [u, w(y)]),
    };
  }

  // Text widths in the graph's font, measured once per text.
  const measure = document.createElement('canvas').getContext('2d');
  const textWidth = (text, bold) => {
    measure.font = `${bold ? 'italic 600 ' : ''}13px system-ui, sans-serif`;
    return measure.measureText(text).width;
  };
  // The longest start of `text` (then "…") that fits in `room` px.
  // (A text of more than 200 characters never fits: only its start is
  // measured.)
  function fitted(text, room, bold) {
    if (text.length <= 200 && textWidth(text, bold) <= room) return text;
    const start = text.slice(0, 200);
    let lo = 0, hi = start.length;
    while (lo < hi) {
      const mid = Math.ceil((lo + hi) / 2);
      if (textWidth(start.slice(0, mid) + '…', bold) <= room) lo = mid;
      else hi = mid - 1;
    }
    return start.slice(0, lo) + '…';
  }

  let drawnWidth = 0;
  function drawGraph(entry) {
    graphBox.replaceChildren();
    graphNote.textContent = '';
    drawnWidth = 0;
    if (!entry.answer.startsWith('\n') || entry.fields.length < 3) {
      graphNote.textContent = 'Графіка немає: рівняння не розв’язано.';
      return;
    }
    const [a, b, c] = entry.fields.slice(0, 3).map((f) => (f.length > 400 ? NaN : placeable(f)));
    const roots = rootsOf(entry.answer);
    const v = [a, b, c].every(Number.isFinite) && a !== 0 && roots.every((r) => Number.isFinite(r.value)) ? view(a, b, c, roots) : null;
    if (!v) {
      graphNote.textContent = 'Графік не побудовано: числа завеликі, замалі або надто близькі, щоб розмістити їх на екрані.';
      return;
    }
    // Drawn at the box's own width, one SVG unit a CSS pixel: the text
    // keeps its size on a phone.
    const width = Math.max(240, Math.floor(graphBox.clientWidth || 640));
    drawnWidth = width;
    const height = Math.round(Math.min(420, Math.max(260, width * 0.62)));
    const name = variableOf(entry.fields);
    const yTicks = ticks(v.w0, v.w1, v.ey, Math.max(4, Math.floor(height / 45)));
    if (!yTicks) {
      graphNote.textContent = 'Графік не побудовано: числа надто близькі, щоб розмістити їх на екрані.';
      return;
    }
    const left = Math.min(width / 3, 10 + Math.max(...yTicks.map((t) => textWidth(t.text))));
    const right = 12, top = 22, bottom = 28;
    const plotWidth = width - left - right;
    // As many x ticks as their texts leave room for.
    let xTicks = null;
    for (let count = Math.max(2, Math.floor(plotWidth / 70)); count >= 1; count--) {
      xTicks = ticks(v.u0, v.u1, v.ex, count);
      if (!xTicks) break;
      const widest = Math.max(...xTicks.map((t) => textWidth(t.text)));
      if (xTicks.length <= 1 || (widest + 14) * xTicks.length <= plotWidth) break;
    }
    if (!xTicks) {
      graphNote.textContent = 'Графік не побудовано: числа надто близькі, щоб розмістити їх на екрані.';
      return;
    }
    const sx = (u) => left + ((u - v.u0) / (v.u1 - v.u0)) * plotWidth;
    const sy = (w) => top + ((v.w1 - w) / (v.w1 - v.w0)) * (height - top - bottom);
    const r2 = (n) => Math.round(n * 100) / 100;
    const svg = svgElement('svg', {
      width, height, viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-labelledby': 'graph-title graph-note',
      'data-x0': scaled(v.u0, v.ex), 'data-x1': scaled(v.u1, v.ex), 'data-left': left, 'data-right': width - right,
    });
    const placed = []; // [element, width]: kept inside the picture below
    const label = (attributes, text, bold) => {
      const element = svgElement('text', attributes, text);
      placed.push([element, textWidth(text, bold)]);
      svg.append(element);
      return element;
    };
    for (const t of xTicks) {
      svg.append(svgElement('line', { class: 'grid', x1: r2(sx(t.at)), x2: r2(sx(t.at)), y1: top, y2: height - bottom }));
      label({ class: 'tick-x', x: r2(sx(t.at)), y: height - 9, 'text-anchor': 'middle' }, t.text);
    }
    for (const t of yTicks) {
      svg.append(svgElement('line', { class: 'grid', x1: left, x2: width - right, y1: r2(sy(t.at)), y2: r2(sy(t.at)) }));
      label({ class: 'tick-y', x: left - 5, y: r2(sy(t.at)) + 4, 'text-anchor': 'end' }, t.text);
    }
    const xAxisAt = v.w0 <= 0 && v.w1 >= 0 ? sy(0) : height - bottom;
    const yAxisAt = v.u0 <= 0 && v.u1 >= 0 ? sx(0) : left;
    svg.append(svgElement('line', { class: 'axis', x1: left, x2: width - right, y1: r2(xAxisAt), y2: r2(xAxisAt) }));
    svg.append(svgElement('line', { class: 'axis', x1: r2(yAxisAt), x2: r2(yAxisAt), y1: top, y2: height - bottom }));
    // The axes' names: the variable at the x axis's end, y at the top.
    const shownName = fitted(name, width / 4, true);
    label({ class: 'name', x: width - right - 2, y: r2(xAxisAt) - 6, 'text-anchor': 'end' }, shownName, true);
    label({ class: 'name', x: r2(yAxisAt) + 6, y: top - 6, 'text-anchor': 'start' }, 'y', true);
    const path = v.samples.map(([u, w], i) => `${i ? 'L' : 'M'}${r2(sx(u))} ${r2(sy(w))}`).join('');
    svg.append(svgElement('path', { class: 'curve', d: path }));
    svg.append(svgElement('circle', { class: 'vertex', cx: r2(sx(v.vertex[0])), cy: r2(sy(v.vertex[1])), r: 5 }));
    const vertexText = `(${approximate(v.vertex[0], v.ex)}; ${approximate(v.vertex[1], v.ey)})`;
    if (roots.length !== 1) {
      const below = v.vertex[1] > (v.w0 + v.w1) / 2;
      const text = fitted(`вершина ${vertexText}`, width - 8);
      label({ class: 'vertex-label', x: r2(sx(v.vertex[0])), y: r2(sy(v.vertex[1])) + (below ? 20 : -10), 'text-anchor': 'middle' }, text);
    }
    roots.forEach((root, i) => {
      svg.append(svgElement('circle', { class: 'root', cx: r2(sx(v.roots[i])), cy: r2(xAxisAt), r: 6, 'data-x': root.value }));
      const text = fitted(roots.length === 1 ? `${root.label} (вершина)` : root.label, width - 8);
      label({
        class: 'root-label', x: r2(sx(v.roots[i])), y: r2(xAxisAt) + (i === 0 ? -12 : 22), 'text-anchor': i === 0 ? 'start' : 'end',
      }, text);
    });
    // Every text inside the picture: moved in from an edge it would cross.
    for (const [element, w] of placed) {
      const x = Number(element.getAttribute('x')), y = Number(element.getAttribute('y'));
      const anchor = element.getAttribute('text-anchor');
      const start = anchor === 'end' ? x - w : anchor === 'middle' ? x - w / 2 : x;
      const shift = start < 3 ? 3 - start : start + w > width - 3 ? width - 3 - (start + w) : 0;
      if (shift) element.setAttribute('x', r2(x + shift));
      if (y < 14) element.setAttribute('y', 14);
      if (y > height - 4) element.setAttribute('y', height - 4);
    }
    graphBox.append(svg);
    const vertexWords = roots.length === 1 ? '' : ` Вершина ≈ ${vertexText}.`;
    graphNote.textContent = (roots.length === 0
      ? 'Дійсних коренів немає: парабола не перетинає вісь.'
      : 'Корені позначено червоним, вершину — зеленим. Точки розміщено наближено; точні значення — у відповіді.') + vertexWords;
  }
  // Drawn again when the box's width changes.
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(() => {
      if (current && drawnWidth && Math.floor(graphBox.clientWidth) !== drawnWidth) drawGraph(current);
    }).observe(graphBox);
  }

  // ---- Start -----------------------------------------------------------

  if (typeof WebAssembly !== 'object' || typeof Worker !== 'function') {
    noWebAssembly();
    return;
  }
  setStatus('Завантаження обчислювача…', true);
  try {
    startWorker();
  } catch {
    noWebAssembly();
    return;
  }
  input.focus();
  const opened = lineFromAddress();
  if (opened !== null) {
    setEditedText(opened);
    solveLines([opened]);
  }
})();
