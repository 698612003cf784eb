// A composition folder as a list of { path, file }: from a drop, from the
// folder picker, or fetched from a served folder (the browser test, links).
"use strict";

const FolderFiles = (() => {
  function readEntries(reader) {
    return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
  }

  async function walk(entry, out) {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      out.push({ path: entry.fullPath.replace(/^\/+/, ""), file });
      return;
    }
    const reader = entry.createReader();
    // readEntries answers in batches until it answers none.
    for (let batch = await readEntries(reader); batch.length; batch = await readEntries(reader)) {
      for (const child of batch) await walk(child, out);
    }
  }

  async function fromDrop(dataTransfer) {
    const entries = [];
    for (const item of dataTransfer.items) {
      const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
      if (entry) entries.push(entry);
    }
    const out = [];
    for (const entry of entries) await walk(entry, out);
    if (!entries.length) {
      for (const file of dataTransfer.files) out.push({ path: file.name, file });
    }
    return out;
  }

  function fromPicker(fileList) {
    return Array.from(fileList, (file) => ({ path: file.webkitRelativePath || file.name, file }));
  }

  // `base` is the folder's address, `names` the paths in it.
  async function fromUrls(base, names) {
    const root = base.endsWith("/") ? base : base + "/";
    const folder = root.replace(/\/+$/, "").split("/").pop() || "composition";
    return Promise.all(names.map(async (name) => {
      const response = await fetch(root + name);
      if (!response.ok) throw new Error(`${root + name}: ${response.status} ${response.statusText}`);
      const blob = await response.blob();
      return { path: `${folder}/${name}`, file: new File([blob], name.split("/").pop()) };
    }));
  }

  return { fromDrop, fromPicker, fromUrls };
})();
