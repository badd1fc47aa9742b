// The page: the input line, the answer from the worker, the graph, the
// history and the saved transcript. `workerSource` (the module and the
// worker's script) is put in front of this script when the page is built.
(() => {
  const $ = (id) => document.getElementById(id);
  const form = $('form'), input = $('line'), answerBox = $('answer'), status = $('status');
  const cancelButton = $('cancel'), copyButton = $('copy'), saveButton = $('save');
  const historyList = $('history'), graphBox = $('graph-box'), graphNote = $('graph-note');
  const SVG = 'http://www.w3.org/2000/svg';

  const history = []; // { line, answer, fields }, oldest first
  let texts = null; // the console's banner, prompt and farewell
  let worker = null, workerUrl = null, pending = null, nextId = 1, current = null;

  const setStatus = (text, busy) => {
    status.textContent = text;
    status.classList.toggle('busy', !!busy);
  };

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
      if (!pending || data.id !== pending.id) return;
      if (data.crashed) {
        finishWithout('Не вдалося обробити цей рядок: обчислювачу забракло пам’яті або він зупинився. Спробуйте ще раз.');
        restartWorker();
        return;
      }
      const entry = { line: pending.line, answer: data.answer, fields: data.fields };
      pending = null;
      cancelButton.disabled = true;
      setStatus('');
      history.push(entry);
      addToHistory(entry);
      show(entry);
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

  function finishWithout(message) {
    pending = null;
    cancelButton.disabled = true;
    setStatus(message);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (pending) return;
    const line = input.value;
    pending = { id: nextId++, line };
    cancelButton.disabled = false;
    setStatus('Обчислюю… (Esc або «Скасувати» зупиняє)', true);
    worker.postMessage({ id: pending.id, line });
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

  function show(entry) {
    current = entry;
    answerBox.textContent = entry.answer;
    copyButton.disabled = false;
    saveButton.disabled = history.length === 0;
    for (const button of historyList.querySelectorAll('button')) {
      button.setAttribute('aria-current', String(button.entry === entry));
    }
    drawGraph(entry);
  }

  function addToHistory(entry) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.entry = entry;
    const shown = entry.line.length > 120 ? entry.line.slice(0, 120) + '…' : entry.line;
    button.textContent = shown === '' ? '(порожній рядок)' : shown;
    button.addEventListener('click', () => show(entry));
    item.append(button);
    historyList.prepend(item);
  }

  copyButton.addEventListener('click', async () => {
    if (!current) return;
    try {
      await navigator.clipboard.writeText(current.answer);
      setStatus('Відповідь скопійовано.');
    } catch {
      // Without the clipboard, the answer is selected for Ctrl+C.
      const range = document.createRange();
      range.selectNodeContents(answerBox);
      const selection = getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      setStatus('Відповідь виділено: натисніть Ctrl+C, щоб скопіювати.');
    }
  });

  // The transcript the program writes for these lines read from a file.
  function transcript() {
    let out = texts.banner;
    for (const entry of history) out += texts.prompt + entry.answer;
    return out + texts.prompt + texts.farewell;
  }

  saveButton.addEventListener('click', () => {
    if (!texts || history.length === 0) return;
    const url = URL.createObjectURL(new Blob([transcript()], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'quadratic.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  });

  // ---- The graph ------------------------------------------------------

  // A number's text as the library writes it (1.5, -1E+3, Infinity, -3/2),
  // as a double: only to place it on the screen.
  function placeable(text) {
    const slash = text.indexOf('/');
    const value = slash < 0 ? Number(text) : Number(text.slice(0, slash)) / Number(text.slice(slash + 1));
    return Number.isFinite(value) ? value : NaN;
  }

  // The report's roots: its lines "name = value" after D and √D.
  function rootsOf(answer) {
    const lines = answer.split('\n');
    const roots = [];
    for (const line of lines.slice(3)) {
      if (line === '') break;
      const at = line.indexOf(' = ');
      if (at > 0) roots.push({ label: line, value: placeable(line.slice(at + 3)) });
    }
    return roots;
  }

  // Round steps (1, 2 or 5 times a power of ten) for about `count` ticks.
  function ticks(low, high, count) {
    const raw = (high - low) / count;
    const power = 10 ** Math.floor(Math.log10(raw));
    const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw) ?? 10 * power;
    const out = [];
    for (let t = Math.ceil(low / step) * step; t <= high && out.length < 40; t += step) out.push(Math.abs(t) < step * 1e-9 ? 0 : t);
    return out;
  }
  const tickText = (v) => {
    const a = Math.abs(v);
    return a !== 0 && (a >= 1e6 || a < 1e-4) ? v.toExponential(2).replace('e+', 'e') : String(Number(v.toPrecision(6)));
  };

  function svgElement(name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // The view: x around the roots (or the vertex), y over the curve there.
  function view(a, b, c, roots) {
    const values = roots.map((r) => r.value);
    let xv, half;
    if (values.length === 2) {
      xv = (values[0] + values[1]) / 2;
      half = Math.abs(values[0] - values[1]);
    } else {
      xv = values.length === 1 ? values[0] : -b / (2 * a);
      const yv = values.length === 1 ? 0 : c - (b * b) / (4 * a);
      half = yv !== 0 ? 2 * Math.sqrt(Math.abs(yv / a)) : Math.max(1, Math.abs(xv) / 2);
    }
    const x0 = xv - half, x1 = xv + half;
    if (![xv, half, x0, x1].every(Number.isFinite) || half <= 0) return null;
    // Points closer than the doubles can tell apart at this magnitude.
    if (half < Math.abs(xv) * 1e-9) return null;
    const f = (x) => (values.length === 2 ? a * (x - values[0]) * (x - values[1]) : a * x * x + b * x + c);
    const samples = [];
    for (let i = 0; i <= 200; i++) {
      const x = x0 + ((x1 - x0) * i) / 200;
      samples.push([x, f(x)]);
    }
    let y0 = Math.min(0, ...samples.map((s) => s[1])), y1 = Math.max(0, ...samples.map((s) => s[1]));
    if (!Number.isFinite(y0) || !Number.isFinite(y1) || !(y1 > y0)) return null;
    const pad = (y1 - y0) * 0.08;
    y0 -= pad;
    y1 += pad;
    if (!Number.isFinite(y1 - y0)) return null;
    return { x0, x1, y0, y1, xv, yv: f(xv), samples };
  }

  function drawGraph(entry) {
    graphBox.replaceChildren();
    graphNote.textContent = '';
    if (!entry.answer.startsWith('\n') || entry.fields.length < 3) {
      graphNote.textContent = 'Графіка немає: рівняння не розв’язано.';
      return;
    }
    const [a, b, c] = entry.fields.map(placeable);
    const roots = rootsOf(entry.answer);
    const v = [a, b, c].every(Number.isFinite) && a !== 0 && roots.every((r) => Number.isFinite(r.value)) ? view(a, b, c, roots) : null;
    if (!v) {
      graphNote.textContent = 'Графік не побудовано: числа завеликі, замалі або надто близькі, щоб розмістити їх на екрані.';
      return;
    }
    const width = 640, height = 400, left = 56, right = 16, top = 14, bottom = 30;
    const sx = (x) => left + ((x - v.x0) / (v.x1 - v.x0)) * (width - left - right);
    const sy = (y) => top + ((v.y1 - y) / (v.y1 - v.y0)) * (height - top - bottom);
    const r2 = (n) => Math.round(n * 100) / 100;
    const svg = svgElement('svg', {
      viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-labelledby': 'graph-title graph-note',
      'data-x0': v.x0, 'data-x1': v.x1, 'data-left': left, 'data-right': width - right,
    });
    for (const t of ticks(v.x0, v.x1, 8)) {
      svg.append(svgElement('line', { class: 'grid', x1: r2(sx(t)), x2: r2(sx(t)), y1: top, y2: height - bottom }));
      svg.append(svgElement('text', { x: r2(sx(t)), y: height - 10, 'text-anchor': 'middle' }, tickText(t)));
    }
    for (const t of ticks(v.y0, v.y1, 6)) {
      svg.append(svgElement('line', { class: 'grid', x1: left, x2: width - right, y1: r2(sy(t)), y2: r2(sy(t)) }));
      svg.append(svgElement('text', { x: left - 6, y: r2(sy(t)) + 4, 'text-anchor': 'end' }, tickText(t)));
    }
    if (v.y0 <= 0 && v.y1 >= 0) svg.append(svgElement('line', { class: 'axis', x1: left, x2: width - right, y1: r2(sy(0)), y2: r2(sy(0)) }));
    if (v.x0 <= 0 && v.x1 >= 0) svg.append(svgElement('line', { class: 'axis', x1: r2(sx(0)), x2: r2(sx(0)), y1: top, y2: height - bottom }));
    const path = v.samples.map(([x, y], i) => `${i ? 'L' : 'M'}${r2(sx(x))} ${r2(sy(y))}`).join('');
    svg.append(svgElement('path', { class: 'curve', d: path }));
    const shorten = (s) => (s.length > 28 ? s.slice(0, 27) + '…' : s);
    svg.append(svgElement('circle', { class: 'vertex', cx: r2(sx(v.xv)), cy: r2(sy(v.yv)), r: 5 }));
    if (roots.length !== 1) {
      svg.append(svgElement('text', { x: r2(sx(v.xv)), y: r2(sy(v.yv)) + (v.yv > (v.y0 + v.y1) / 2 ? 18 : -10), 'text-anchor': 'middle' }, 'вершина'));
    }
    roots.forEach((root, i) => {
      svg.append(svgElement('circle', { class: 'root', cx: r2(sx(root.value)), cy: r2(sy(0)), r: 6, 'data-x': root.value }));
      const label = roots.length === 1 ? `${shorten(root.label)} (вершина)` : shorten(root.label);
      svg.append(svgElement('text', {
        class: 'root-label', x: r2(sx(root.value)), y: r2(sy(0)) + (i === 0 ? -12 : 22), 'text-anchor': i === 0 ? 'start' : 'end',
      }, label));
    });
    graphBox.append(svg);
    graphNote.textContent = roots.length === 0
      ? 'Дійсних коренів немає: парабола не перетинає вісь x.'
      : 'Корені позначено червоним, вершину — зеленим. Точки розміщено наближено; точні значення — у відповіді.';
  }

  setStatus('Завантаження обчислювача…', true);
  startWorker();
  input.focus();
})();
