// The video element side of the page's video module (module/browser_video.cpp):
// one muted <video> per open file, fed from the page's file system, its
// pictures taken by the browser off the page's thread and put straight into
// the layer's WebGL texture. What each file came
// to (playing, or why not) is kept for the page to show.
"use strict";

const VideoElements = (() => {
  const TYPES = { mp4: "video/mp4", m4v: "video/mp4", mov: "video/quicktime", webm: "video/webm",
                  ogv: "video/ogg", ogg: "video/ogg", mkv: "video/x-matroska", avi: "video/x-msvideo" };
  const open = new Map();      // id -> entry (openFile)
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
    // bitmap: the latest picture, of pictureKey bitmapKey; fresh until
    // uploaded into `texture`; pending while the browser makes the next.
    const entry = { path, video, url, ready: false, live: false, counted: false, presented: 0,
                    bitmap: null, bitmapKey: "", fresh: false, texture: null, pending: false };
    if (video.requestVideoFrameCallback) {
      entry.counted = true;
      const presented = () => {
        entry.presented += 1;
        if (entry.url) video.requestVideoFrameCallback(presented);
      };
      video.requestVideoFrameCallback(presented);
    }
    video.addEventListener("seeked", () => refresh(entry));
    video.addEventListener("loadeddata", () => {
      entry.ready = true;
      refresh(entry);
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
    if (entry.bitmap) entry.bitmap.close();
    entry.video.removeAttribute("src");
    entry.video.load();
    URL.revokeObjectURL(entry.url);
    entry.url = null;
    open.delete(id);
  }

  // Which picture the element shows: while it plays, the count of pictures
  // it has presented (where the browser tells: requestVideoFrameCallback),
  // so that a picture is taken once however often the page draws; paused,
  // its position, which only a seek changes.
  function pictureKey(entry) {
    return entry.live && entry.counted ? `p${entry.presented}` : `t${entry.video.currentTime}`;
  }

  // Asks the browser for the element's current picture, unless it has it
  // or is making it: createImageBitmap decodes off the page's thread, where
  // a video element drawn or uploaded directly makes the page wait for it.
  function refresh(entry) {
    const video = entry.video;
    if (!entry.ready || entry.pending || video.seeking || video.readyState < 2) return;
    const key = pictureKey(entry);
    if (entry.bitmap && entry.bitmapKey === key) return;
    entry.pending = true;
    createImageBitmap(video).then((bitmap) => {
      if (entry.bitmap) entry.bitmap.close();
      entry.bitmap = bitmap;
      entry.bitmapKey = key;
      entry.fresh = true;
    }, () => {}).finally(() => { entry.pending = false; });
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
    entry.live = live;
    if (live && video.paused) video.play().catch(() => {});
    if (!live && !video.paused) video.pause();
    const slack = live ? 0.25 : 0.001;
    // Before its metadata an element takes a position without going there.
    if (video.readyState >= 1 && !video.seeking && Math.abs(video.currentTime - target) > slack) {
      video.currentTime = target;
    }
    refresh(entry);
    if (!entry.bitmap) return null;
    return [entry.bitmap.width, entry.bitmap.height];
  }

  // The latest picture into the WebGL texture at (x, y) of the page's
  // context; only a new picture, or another texture, is uploaded.
  function uploadPicture(id, gl, texture, x, y) {
    const entry = open.get(id);
    if (!entry || !entry.bitmap || !gl || !texture) return 0;
    if (entry.fresh || entry.texture !== texture) {
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE, entry.bitmap);
      entry.fresh = false;
      entry.texture = texture;
    }
    return 1;
  }

  function attach(module) {
    mod = module;
    module.movaVideo = { open: openFile, close, frameSize, uploadPicture };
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
      if (entry.path === path && entry.bitmap) return [entry.bitmap.width, entry.bitmap.height];
    }
    return null;
  }

  // True when every open element has its current picture, and no seek or
  // picture is under way.
  function settled() {
    for (const entry of open.values()) {
      refresh(entry);
      const { video } = entry;
      if (!entry.ready || video.seeking || entry.pending || entry.bitmapKey !== pictureKey(entry)) return false;
    }
    return true;
  }

  function forget() {
    for (const id of Array.from(open.keys())) close(id);
    outcome.clear();
  }

  return { attach, outcomeOf, frameSizeOf, settled, forget };
})();
