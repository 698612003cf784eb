// The video element side of the page's video module (module/browser_video.cpp):
// one muted <video> per open file, fed from the page's file system, its
// picture copied out through a 2D canvas. What each file came to (playing,
// or why not) is kept for the page to show.
"use strict";

const VideoElements = (() => {
  const TYPES = { mp4: "video/mp4", m4v: "video/mp4", mov: "video/quicktime", webm: "video/webm",
                  ogv: "video/ogg", ogg: "video/ogg", mkv: "video/x-matroska", avi: "video/x-msvideo" };
  const open = new Map();      // id -> { path, video, url, canvas, context, ready }
  const outcome = new Map();   // path -> { ok, text }
  let nextId = 1;
  let mod = null;

  function note(path, ok, text) {
    outcome.set(path, { ok, text });
  }

  function typeOf(path) {
    const ext = (path.split(".").pop() || "").toLowerCase();
    return TYPES[ext] || "";
  }

  function openFile(path) {
    if (!mod.FS.analyzePath(path).exists) {
      note(path, false, "the file is not in the folder given to the page");
      return 0;
    }
    const video = document.createElement("video");
    const type = typeOf(path);
    if (!type || !video.canPlayType(type)) {
      note(path, false, `this browser does not play ${type || "files of this kind"}`);
      return 0;
    }
    const bytes = mod.FS.readFile(path);
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    video.muted = true;
    video.playsInline = true;
    video.preload = "auto";
    const entry = { path, video, url, canvas: null, context: null, ready: false };
    video.addEventListener("loadeddata", () => {
      entry.ready = true;
      note(path, true, `plays through the browser's video element (${video.videoWidth} x ${video.videoHeight})`);
    });
    video.addEventListener("error", () => {
      const e = video.error;
      note(path, false, `the browser cannot decode it${e ? ` (${e.message || "media error " + e.code})` : ""}`);
    });
    video.src = url;
    note(path, true, "opened; the browser is decoding it");
    const id = nextId++;
    open.set(id, entry);
    return id;
  }

  function close(id) {
    const entry = open.get(id);
    if (!entry) return;
    entry.video.pause();
    entry.video.removeAttribute("src");
    entry.video.load();
    URL.revokeObjectURL(entry.url);
    open.delete(id);
  }

  // Brings the element towards `seconds` and answers the size of the
  // picture it has, or null before the first. While the page plays in real
  // time (module.movaRealTime) the element plays along and is seeked only
  // when it drifts; on a driven clock it stays paused and is seeked to each
  // position, so that the picture is the position's whatever the pace.
  function frameSize(id, playing, seconds) {
    const entry = open.get(id);
    if (!entry) return null;
    const video = entry.video;
    const duration = Number.isFinite(video.duration) ? video.duration : Infinity;
    const target = Math.min(Math.max(0, seconds), duration);
    const live = playing && mod.movaRealTime && target < duration;
    if (live && video.paused) video.play().catch(() => {});
    if (!live && !video.paused) video.pause();
    const slack = live ? 0.25 : 0.02;
    // Before its metadata an element takes a position without going there.
    if (video.readyState >= 1 && !video.seeking && Math.abs(video.currentTime - target) > slack) {
      video.currentTime = target;
    }
    if (!entry.ready || video.readyState < 2 || !video.videoWidth) return null;
    return [video.videoWidth, video.videoHeight];
  }

  function copyFrame(id, ptr) {
    const entry = open.get(id);
    const video = entry.video;
    const w = video.videoWidth, h = video.videoHeight;
    if (!entry.canvas || entry.canvas.width !== w || entry.canvas.height !== h) {
      entry.canvas = new OffscreenCanvas(w, h);
      entry.context = entry.canvas.getContext("2d", { willReadFrequently: true });
    }
    entry.context.drawImage(video, 0, 0);
    mod.HEAPU8.set(entry.context.getImageData(0, 0, w, h).data, ptr);
  }

  function attach(module) {
    mod = module;
    module.movaVideo = { open: openFile, close, frameSize, copyFrame };
  }

  // What became of the file named `name` (its path ends with it), or null.
  function outcomeOf(name) {
    for (const [path, result] of outcome) {
      if (path === name || path.endsWith("/" + name)) return { path, ...result };
    }
    return null;
  }

  // The picture size of the open file at `path`, once the browser has one.
  function frameSizeOf(path) {
    for (const entry of open.values()) {
      if (entry.path === path && entry.ready) return [entry.video.videoWidth, entry.video.videoHeight];
    }
    return null;
  }

  // True when every open element has a picture and no seek under way.
  function settled() {
    for (const { video, ready } of open.values()) {
      if (!ready || video.seeking || video.readyState < 2) return false;
    }
    return true;
  }

  function forget() {
    for (const id of Array.from(open.keys())) close(id);
    outcome.clear();
  }

  return { attach, outcomeOf, frameSizeOf, settled, forget };
})();
