// The web viewer: the library plays the composition exactly as a game plays
// it (its WebAssembly build on the GL host's WebGL 2 build), the page drives
// its clock, and the inspector's report stands beside the picture.
"use strict";

const $ = (id) => document.getElementById(id);
const FPS = 25;            // the frame step and the frame numbers shown
const ROOT = "/comp";      // where the page's files live in the module's file system
const LOG_FOLDER = "/debug";

const clock = {
  tick: 1000,              // milliseconds; never 0, which the library takes for "not started"
  last: 0,                 // performance.now() of the last animation frame while playing
};

const state = {
  mod: null,
  api: null,
  files: [],               // { path, file } of the folder given
  documents: [],
  doc: "",
  report: null,
  width: 0,
  height: 0,
  duration: 0,
  time: 0,
  playing: false,
  loaded: false,
  startTick: 0,            // the tick at which the library's clock started
  restartPending: false,
  selected: -1,
  timing: null,             // frames being timed, for the benchmark
  dragging: false,          // the user holds the timeline's thumb
};

function setStatus(text, isError) {
  $("status").textContent = text;
  $("status").classList.toggle("error", !!isError);
}

function appendLog(text) {
  if (!text) return;
  const log = $("log");
  log.textContent += text.endsWith("\n") ? text : text + "\n";
  log.scrollTop = log.scrollHeight;
}

// The library writes its diagnostic log into ./debug/ while that folder
// exists; the page keeps it and moves every line into its log panel.
function drainLog() {
  const FS = state.mod.FS;
  for (const name of FS.readdir(LOG_FOLDER)) {
    if (name === "." || name === "..") continue;
    const path = `${LOG_FOLDER}/${name}`;
    appendLog(FS.readFile(path, { encoding: "utf8" }));
    FS.unlink(path);
  }
}

function bindApi(mod) {
  const c = mod.cwrap;
  return {
    init: c("mova_web_init", "boolean", ["string"]),
    error: c("mova_web_error", "string", []),
    open: c("mova_web_open", "boolean", ["string", "number", "number"]),
    frame: c("mova_web_frame", "boolean", []),
    time: c("mova_web_time", "number", []),
    readPixels: c("mova_web_read_pixels", "boolean", ["number"]),
    fileErrors: c("mova_web_file_errors", "string", []),
    inspect: c("mova_web_inspect", "string", ["string"]),
    inspectAt: c("mova_web_inspect_at", "string", ["number"]),
    setPause: c("MovaSetPause", null, ["boolean", "number"]),
    restart: c("MovaRestart", null, []),
    finished: c("MovaIsPlayFinished", "boolean", []),
    addImage: c("GlHostAddDecodedImage", null, ["string", "number", "number", "number"]),
    addUndecoded: c("GlHostAddUndecodedImage", null, ["string", "string"]),
    forgetImages: c("GlHostForgetImages", null, []),
  };
}

// ------------------------------------------------------------------ frames --

// One frame of the library at the clock's tick.
function frame() {
  const playing = state.api.frame();
  if (playing && state.restartPending) {
    state.startTick = clock.tick;
    state.restartPending = false;
  }
  state.time = state.api.time();
  drainLog();
  showTime();
  renderVideos();
  return playing;
}

function showTime() {
  const t = state.time;
  $("time").textContent = `${t.toFixed(3)} s / ${state.duration.toFixed(3)} s · frame ${Math.round(t * FPS)}`;
  if (!state.dragging) $("timeline").value = String(t);
  markHiddenLayers();
}

function animate(now) {
  if (!state.playing) return;
  // Whole milliseconds, as a game's tick counter gives them.
  const elapsed = Math.max(0, Math.floor(now - clock.last));
  clock.last += elapsed;
  clock.tick = (clock.tick + elapsed) >>> 0 || 1;
  const t0 = performance.now();
  frame();
  if (state.timing) timeFrame(performance.now() - t0);
  if (state.api.finished()) {
    if ($("loop").checked) {
      state.api.restart();
      state.restartPending = true;
    } else {
      pause();
    }
  }
  requestAnimationFrame(animate);
}

// The benchmark's measurement (viewer.timeFrames).
function timeFrame(ms) {
  const timing = state.timing;
  timing.each.push(ms);
  if (timing.each.length < timing.frames) return;
  state.timing = null;
  pause();
  timing.resolve(timing.each);
}

function play() {
  if (!state.loaded || state.playing) return;
  if (state.api.finished()) {
    state.api.restart();
    state.restartPending = true;
  }
  // The held time goes on from where it was held.
  state.api.setPause(false, 0);
  state.playing = true;
  state.mod.movaRealTime = true;
  $("play").textContent = "Pause";
  clock.last = performance.now();
  requestAnimationFrame(animate);
}

// Stops the animation frames; the library's clock stays where it is.
function stopPlaying() {
  state.playing = false;
  state.mod.movaRealTime = false;
  $("play").textContent = "Play";
}

function pause() {
  stopPlaying();
  if (state.loaded) showAt(state.time);
}

// Holds the composition at `seconds` and draws that frame.
function showAt(seconds) {
  if (!state.loaded) return;
  const t = Math.min(Math.max(0, seconds), state.duration);
  state.api.setPause(true, t);
  frame();
  // A paused frame moves the library's start tick to where the held time
  // began (its float times a thousand, truncated), as the library does.
  state.startTick = (clock.tick - Math.trunc(Math.fround(t) * 1000)) >>> 0;
  state.restartPending = false;
}

function scrubTo(seconds) {
  stopPlaying();
  showAt(seconds);
  if (state.selected >= 0) explainLayer(state.selected);
}

function step(frames) {
  const current = Math.round(state.time * FPS);
  scrubTo((current + frames) / FPS);
}

// ----------------------------------------------------------------- opening --

function writeFile(path, bytes) {
  const FS = state.mod.FS;
  const dir = path.slice(0, path.lastIndexOf("/"));
  FS.mkdirTree(dir);
  FS.writeFile(path, bytes);
}

async function decodeImage(path, file, bytes) {
  try {
    const image = await ImageDecoder.decode(file);
    const ptr = state.mod._malloc(image.rgba.length);
    state.mod.HEAPU8.set(image.rgba, ptr);
    state.api.addImage(path, image.width, image.height, ptr);
    state.mod._free(ptr);
  } catch (e) {
    state.api.addUndecoded(path, `the browser cannot decode it (${e.message || e})`);
  }
}

// The documents of the folder: .xml files, the shallowest first.
function findDocuments(paths) {
  const depth = (p) => p.split("/").length;
  return paths.filter((p) => /\.xml$/i.test(p)).sort((a, b) => depth(a) - depth(b) || a.localeCompare(b));
}

async function openFiles(files, options = {}) {
  pause();
  state.loaded = false;
  setStatus(`Reading ${files.length} files…`);
  const FS = state.mod.FS;
  if (FS.analyzePath(ROOT).exists) removeTree(ROOT);
  state.api.forgetImages();
  VideoElements.forget();
  const paths = [];
  await Promise.all(files.map(async ({ path, file }) => {
    const full = `${ROOT}/${path}`;
    const bytes = new Uint8Array(await file.arrayBuffer());
    writeFile(full, bytes);
    paths.push(full);
    if (ImageDecoder.looksLikeImage(bytes)) await decodeImage(full, file, bytes);
  }));
  state.files = files;
  state.documents = findDocuments(paths);
  const select = $("document");
  select.replaceChildren(...state.documents.map((d) => new Option(d.slice(ROOT.length + 1), d)));
  select.hidden = state.documents.length < 2;
  if (!state.documents.length) {
    setStatus("The folder holds no composition document (.xml).", true);
    return false;
  }
  return openDocument(state.documents[0], options);
}

function removeTree(path) {
  const FS = state.mod.FS;
  for (const name of FS.readdir(path)) {
    if (name === "." || name === "..") continue;
    const child = `${path}/${name}`;
    if (FS.isDir(FS.stat(child).mode)) removeTree(child); else FS.unlink(child);
  }
  FS.rmdir(path);
}

async function openDocument(doc, { autoplay = true } = {}) {
  pause();
  state.loaded = false;
  state.doc = doc;
  state.selected = -1;
  $("why").textContent = "";
  // The composition time outlives a load, and video sync starts from it: at
  // 0 the new composition starts as in a fresh game, as the previewer's do.
  if (state.loaded) showAt(0);
  const text = state.api.inspect(doc);
  state.report = text ? JSON.parse(text) : null;
  const comp = state.report && state.report.composition;
  if (!comp) {
    setStatus(`The library cannot read ${doc.slice(ROOT.length + 1)}.`, true);
    renderReport();
    return false;
  }
  state.width = comp.width;
  state.height = comp.height;
  state.duration = comp.duration;
  const canvas = $("view");
  canvas.width = state.width;
  canvas.height = state.height;
  // Small compositions are shown at a whole multiple of their size.
  const scale = Math.max(1, Math.min(4, Math.floor(720 / state.width)));
  canvas.style.width = `${state.width * scale}px`;
  if (!state.api.open(doc, state.width, state.height)) {
    setStatus(`Cannot show ${state.width} x ${state.height}: ${state.api.error()}`, true);
    return false;
  }
  state.api.setPause(false, 0);
  // As a game does: the first loop loads and makes the host objects; while
  // one is missing the clock does not start.
  let playing = false;
  for (let attempt = 0; attempt < 3 && !playing; ++attempt) playing = frame();
  renderReport();
  renderVideos();
  const name = doc.slice(ROOT.length + 1);
  if (!playing) {
    // One line per file, however many loops asked for it, named as in the folder.
    const errors = [...new Set(state.api.fileErrors().split("\n").filter(Boolean))]
      .map((line) => line.split(`${ROOT}/`).join("")).join("; ");
    setStatus(`${name} does not play: ${errors || "the library refused it (see the diagnostic log)"}`, true);
    $("log-panel").open = true;
    return false;
  }
  state.startTick = clock.tick;
  state.loaded = true;
  $("timeline").max = String(state.duration);
  $("timeline").step = String(1 / (FPS * 10));
  $("timeline").disabled = false;
  $("save").disabled = false;
  setStatus(`${name}: ${state.width} x ${state.height}, ${state.duration.toFixed(3)} s`);
  showTime();
  if (autoplay) play(); else showAt(0);
  return true;
}

// -------------------------------------------------------------------- save --

function pixels() {
  const size = state.width * state.height * 4;
  const ptr = state.mod._malloc(size);
  try {
    if (!state.api.readPixels(ptr)) return null;
    return new Uint8ClampedArray(state.mod.HEAPU8.slice(ptr, ptr + size));
  } finally {
    state.mod._free(ptr);
  }
}

function savePng() {
  const rgba = pixels();
  if (!rgba) return;
  const canvas = document.createElement("canvas");
  canvas.width = state.width;
  canvas.height = state.height;
  canvas.getContext("2d").putImageData(new ImageData(rgba, state.width, state.height), 0, 0);
  const base = state.doc.split("/").pop().replace(/\.xml$/i, "");
  const name = `${base}_${String(Math.round(state.time * FPS)).padStart(3, "0")}.png`;
  canvas.toBlob((blob) => {
    const link = el("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }, "image/png");
}

// -------------------------------------------------------------------- page --

function wirePage() {
  $("play").addEventListener("click", () => (state.playing ? pause() : play()));
  $("step").addEventListener("click", () => step(1));
  $("step-back").addEventListener("click", () => step(-1));
  $("timeline").addEventListener("input", (e) => scrubTo(Number(e.target.value)));
  $("timeline").addEventListener("pointerdown", () => { state.dragging = true; });
  document.addEventListener("pointerup", () => { state.dragging = false; });
  $("save").addEventListener("click", savePng);
  $("folder").addEventListener("change", (e) => openFiles(FolderFiles.fromPicker(e.target.files)));
  $("document").addEventListener("change", (e) => openDocument(e.target.value));
  document.addEventListener("keydown", (e) => {
    if ((e.target.tagName === "INPUT" && e.target.type !== "range") || e.target.tagName === "SELECT") return;
    // A focused button takes the space bar itself.
    if (e.key === " " && e.target.tagName !== "BUTTON") { e.preventDefault(); state.playing ? pause() : play(); }
    if (e.key === "ArrowRight") { e.preventDefault(); step(1); }
    if (e.key === "ArrowLeft") { e.preventDefault(); step(-1); }
  });
  document.addEventListener("dragover", (e) => { e.preventDefault(); document.body.classList.add("dragging"); });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", async (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    openFiles(await FolderFiles.fromDrop(e.dataTransfer));
  });
}

// What the browser test (and anyone at the console) drives the page with.
const viewer = {
  ready: null,
  openUrls: async (base, names, options) => openFiles(await FolderFiles.fromUrls(base, names), options),
  // The library's clock `ms` after it started, as a game's tick would run.
  driveTo(ms) {
    stopPlaying();
    state.api.setPause(false, 0);
    clock.tick = (state.startTick + ms) >>> 0;
    return frame();
  },
  // Resolves once the video elements have the pictures they were asked for.
  videosSettled: () => new Promise((resolve) => {
    const poll = () => (VideoElements.settled() ? resolve(true) : setTimeout(poll, 10));
    poll();
  }),
  scrubTo,
  pause,
  play,
  time: () => state.time,
  timeText: () => $("time").textContent,
  size: () => [state.width, state.height],
  // The output as base64 RGBA, rows top first.
  pixelsBase64() {
    const rgba = pixels();
    let text = "";
    for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    return btoa(text);
  },
  // The page thread's milliseconds for each of the next `frames` frames of
  // playback, as the viewer plays (looping); paused again afterwards.
  timeFrames(frames) {
    return new Promise((resolve) => {
      state.timing = { frames, each: [], resolve };
      $("loop").checked = true;
      play();
    });
  },
};
window.viewer = viewer;

viewer.ready = (async () => {
  wirePage();
  try {
    state.mod = await createMovaViewer({
      movaTick: () => clock.tick,
      print: appendLog,
      printErr: appendLog,
    });
  } catch (e) {
    setStatus(`The viewer's WebAssembly module does not start: ${e.message || e}`, true);
    throw e;
  }
  state.api = bindApi(state.mod);
  state.mod.FS.mkdirTree(LOG_FOLDER);
  VideoElements.attach(state.mod);
  state.mod._mova_web_register_video_module();
  if (!state.api.init("#view")) {
    setStatus(`The viewer cannot start: ${state.api.error()}`, true);
    throw new Error(state.api.error());
  }
  drainLog();
  const params = new URLSearchParams(location.search);
  if (params.get("folder") && params.get("files")) {
    await viewer.openUrls(params.get("folder"), params.get("files").split(","));
  }
  return true;
})();
