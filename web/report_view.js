// The inspector's report beside the picture: the layer tree with each
// layer's kind, window, line and findings, the findings list, the answer to
// "why is this layer not drawn now", and what became of each video layer.
// It reads the viewer's state (viewer.js).
"use strict";

function el(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function findingItem(f) {
  const item = el("li", `finding ${f.severity}`);
  item.dataset.line = String(f.line);
  item.append(el("span", "line", f.line ? `line ${f.line}` : "no line"), ` ${f.severity} ${f.kind}: ${f.reason}`);
  return item;
}

function renderReport() {
  const layers = $("layers");
  const findings = $("findings");
  layers.replaceChildren();
  findings.replaceChildren();
  const report = state.report;
  if (!report) return;
  for (const f of report.findings) findings.append(findingItem(f));
  for (const layer of report.layers || []) {
    const item = el("li", "layer");
    item.dataset.index = String(layer.index);
    item.style.paddingLeft = `${6 + 14 * layer.depth}px`;
    const name = layer.index === 0 ? "composition" : layer.name || `(unnamed, line ${layer.line})`;
    item.append(el("span", "name", name), el("span", "kind", `${layer.kind} ${layer.dimension}`));
    const [start, end] = layer.window;
    item.append(el("span", "window", `${start.toFixed(2)} – ${end.toFixed(2)} s · line ${layer.line}`));
    const own = report.findings.filter((f) => f.layer === layer.index);
    if (own.length) {
      const list = el("ul", "layer-findings");
      for (const f of own) list.append(findingItem(f));
      item.append(list);
    }
    item.addEventListener("click", () => explainLayer(layer.index));
    layers.append(item);
  }
}

// Greys the layers whose window does not hold the time shown.
function markHiddenLayers() {
  if (!state.report || !state.report.layers) return;
  for (const item of $("layers").children) {
    const layer = state.report.layers[Number(item.dataset.index)];
    if (!layer) continue;
    const [start, end] = layer.window;
    item.classList.toggle("hidden-now", layer.index > 0 && (state.time < start || state.time > end));
  }
}

// "Why is it not drawn at this time": the inspector brings its own copy of
// the composition to the time shown and follows the library's drawing walk.
function explainLayer(index) {
  state.selected = index;
  for (const item of $("layers").children) item.classList.toggle("selected", Number(item.dataset.index) === index);
  const text = state.api.inspectAt(state.time);
  const at = text ? JSON.parse(text).at : null;
  const layer = at && at.layers.find((l) => l.index === index);
  const summary = state.report.layers.find((l) => l.index === index);
  const label = index === 0 ? "The composition" : `Layer ${summary ? summary.name : index}`;
  if (!layer) {
    $("why").textContent = `${label}: the inspector has no answer for this time.`;
    return;
  }
  const when = `at ${at.time.toFixed(3)} s`;
  $("why").textContent = layer.drawn ? `${label} is drawn ${when}: ${layer.how}`
                                     : `${label} is not drawn ${when}: ${layer.whyNot}`;
}

// Video layers play through the browser's video element where the browser
// decodes the file; otherwise the page says why one is not shown.
function videoNote(layer) {
  const label = `Video layer "${layer.name}" (${layer.file}, line ${layer.line})`;
  const outcome = VideoElements.outcomeOf(layer.file);
  if (!outcome) return [false, `${label} is not shown: the library has not opened it (see the diagnostic log)`];
  if (!outcome.ok) return [false, `${label} is not shown: ${outcome.text}`];
  const size = VideoElements.frameSizeOf(outcome.path);
  const [w, h] = layer.size;
  if (size && (size[0] !== w || size[1] !== h)) {
    return [false, `${label} is not shown: its frames are ${size[0]} x ${size[1]}, the layer ${w} x ${h}, ` +
                   "and a frame of another size is never shown"];
  }
  return [true, `${label} ${outcome.text}`];
}

function renderVideos() {
  const layers = ((state.report && state.report.layers) || []).filter((l) => l.kind === "video");
  const notes = layers.map(videoNote);
  const key = JSON.stringify(notes);
  const box = $("videos");
  if (box.dataset.key === key) return;
  box.dataset.key = key;
  box.replaceChildren(...notes.map(([ok, text]) => el("p", ok ? "video-note plays" : "video-note", text)));
}
