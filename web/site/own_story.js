'use strict';
// A story of the player's own: files, a folder or a zip, picked or dropped on the page. The page
// unpacks and checks it here, keeps it in this browser's IndexedDB under a key made from its
// files, and plays it with saves of its own. Nothing is sent anywhere.

const ownStory = (() => {
  // The same limits as the desktop's: more is refused, as a zip bomb would be.
  const FILE_LIMIT = 16 * 1024 * 1024;
  const TOTAL_LIMIT = 64 * 1024 * 1024;
  const STORY_DB = 'panelplay-stories';
  const NAME_8_3 = /^[A-Za-z0-9_~!#$%&'()@^{}-]{1,8}(\.[A-Za-z0-9_~!#$%&'()@^{}-]{1,3})?$/;

  const refuse = (text) => { throw new Error(text); };

  // Why a path inside a zip may not be used, or '' when it is a plain relative path. Archivers
  // on DOS wrote '\' between folders.
  const unsafe = (path) => {
    if (path.startsWith('/')) return 'starts at the root';
    if (/^[A-Za-z]:/.test(path)) return 'names a drive';
    if (path.split('/').includes('..')) return 'climbs out of the archive';
    return '';
  };

  // Inflates a deflated entry, refusing it as soon as it passes the size it declares.
  const inflate = async (bytes, size, name) => {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const out = new Uint8Array(size);
    let got = 0;
    for (const reader = stream.getReader(); ;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (got + value.length > size) {
        reader.cancel();
        refuse(name + ' holds more than the ' + size + ' bytes the zip declares');
      }
      out.set(value, got);
      got += value.length;
    }
    if (got !== size) refuse(name + ' holds less than the ' + size + ' bytes the zip declares');
    return out;
  };

  // The files of a zip as [path, bytes], read from its central directory. `wanted(path)` says
  // which to unpack; the others are only listed. Every name is checked, wanted or not.
  const unzip = async (buffer, wanted) => {
    const view = new DataView(buffer);
    const bytes = new Uint8Array(buffer);
    let end = -1;
    for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 65557); at--) {
      if (view.getUint32(at, true) === 0x06054b50) { end = at; break; }
    }
    if (end < 0) refuse('not a zip');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const entries = [];
    for (let i = 0; i < count; i++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
        refuse('the zip is damaged');
      }
      const flags = view.getUint16(at + 8, true);
      const method = view.getUint16(at + 10, true);
      const packed = view.getUint32(at + 20, true);
      const size = view.getUint32(at + 24, true);
      const nameLength = view.getUint16(at + 28, true);
      const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const path = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength))
        .replaceAll('\\', '/');
      at += 46 + skip;
      const why = unsafe(path);
      if (why) refuse('the name ' + path + ' ' + why);
      if (path.endsWith('/')) continue;
      entries.push({ path, flags, method, packed, size, local });
    }
    // Inflate checks that no entry passes its declared size, so these sizes bound the whole.
    let total = 0;
    for (const entry of entries.filter((e) => wanted(e.path))) {
      if (entry.size > FILE_LIMIT) {
        refuse(entry.path + ' would unpack to more than ' + (FILE_LIMIT >> 20) + ' MB');
      }
      total += entry.size;
      if (total > TOTAL_LIMIT) {
        refuse('it would unpack to more than ' + (TOTAL_LIMIT >> 20) + ' MB');
      }
    }
    const files = [];
    for (const entry of entries) {
      if (!wanted(entry.path)) {
        files.push([entry.path, null]);
        continue;
      }
      if ((entry.flags & 1) !== 0) refuse(entry.path + ' is encrypted');
      const local = entry.local;
      if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) {
        refuse('the zip is damaged at ' + entry.path);
      }
      const start = local + 30 + view.getUint16(local + 26, true) +
        view.getUint16(local + 28, true);
      if (start + entry.packed > bytes.length) refuse('the zip is cut short at ' + entry.path);
      const packed = bytes.subarray(start, start + entry.packed);
      if (entry.method === 0 && entry.packed === entry.size) {
        files.push([entry.path, packed.slice()]);
      } else if (entry.method === 8) {
        files.push([entry.path, await inflate(packed, entry.size, entry.path)]);
      } else {
        refuse(entry.path + ' is packed in a way the page cannot unpack');
      }
    }
    return files;
  };

  const folderOf = (path) => path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '';
  const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);
  // The story's own name, as its kit build keeps it beside the data (NAME.TXT: one line of
  // printable UTF-8, at most 64 bytes, no space at either end), or null for a story without
  // one or a NAME.TXT of another program's.
  const storyName = (files) => {
    const found = files.find(([name]) => name === 'NAME.TXT');
    if (!found) return null;
    let bytes = found[1];
    if (bytes.length > 0 && bytes[bytes.length - 1] === 10) bytes = bytes.subarray(0, -1);
    if (bytes.length === 0 || bytes.length > 64) return null;
    let text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      return null;
    }
    if (/[\u0000-\u001f\u007f-\u009f]/.test(text) || text.trim() !== text) return null;
    return text;
  };
  const depth = (folder) => (folder ? folder.split('/').length : 0);
  const same = (a, b) => a.toUpperCase() === b.toUpperCase();

  // The start files that none of `names` is, as DOS matches names.
  const missingFiles = (names, startFiles) => {
    const usable = names.filter((n) => NAME_8_3.test(n));
    return startFiles.filter((want) => !usable.some((n) => same(n, want)));
  };

  // The folder holding every start file: the shallowest, then the first by name. Otherwise an
  // error naming what the nearest one lacks.
  const chooseFolder = (paths, startFiles) => {
    const folders = new Map([['', []]]);
    for (const path of paths) {
      for (let f = folderOf(path); ; f = folderOf(f)) {
        if (!folders.has(f)) folders.set(f, []);
        if (!f) break;
      }
      folders.get(folderOf(path)).push(nameOf(path));
    }
    const order = [...folders.keys()].sort((a, b) => depth(a) - depth(b) || (a < b ? -1 : 1));
    let nearest = null;
    for (const folder of order) {
      const missing = missingFiles(folders.get(folder), startFiles);
      if (missing.length === 0) return folder;
      if (!nearest || missing.length < nearest.missing.length) nearest = { folder, missing };
    }
    refuse((nearest.folder ? 'its folder ' + nearest.folder : 'it') +
      ' lacks the first episode\'s ' + nearest.missing.join(' '));
  };

  // A key made from the story's files, names and bytes alike, so that each story keeps saves
  // of its own and the same story picked again finds them.
  const storyKey = (files) => {
    let h1 = 0x811c9dc5, h2 = 0x01000193;
    const mix = (byte) => {
      h1 = Math.imul(h1 ^ byte, 0x01000193);
      h2 = Math.imul(h2 ^ byte, 0x5bd1e995) ^ (h2 >>> 15);
    };
    for (const [name, bytes] of [...files].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
      for (const c of name) mix(c.charCodeAt(0));
      mix(0);
      for (let i = 0; i < bytes.length; i++) mix(bytes[i]);
      mix(0);
    }
    return (h1 >>> 0).toString(16).padStart(8, '0') + (h2 >>> 0).toString(16).padStart(8, '0');
  };

  // The story in `picked` ([path, File] pairs; a single zip is opened): its files by DOS name,
  // upper-cased as DOS keeps them, and the folder it came from.
  const readStory = async (picked, startFiles) => {
    let paths = picked.map(([path]) => path);
    const zip = picked.length === 1 && /\.zip$/i.test(picked[0][0]);
    let folder;
    let files;
    if (zip) {
      const buffer = await picked[0][1].arrayBuffer();
      const listed = await unzip(buffer, () => false);
      paths = listed.map(([path]) => path);
      folder = chooseFolder(paths, startFiles);
      const mine = (path) => folderOf(path) === folder && NAME_8_3.test(nameOf(path));
      files = (await unzip(buffer, mine)).filter(([path]) => mine(path));
    } else {
      folder = chooseFolder(paths, startFiles);
      const mine = picked.filter(([path]) => folderOf(path) === folder &&
        NAME_8_3.test(nameOf(path)));
      let total = 0;
      for (const [path, file] of mine) {
        if (file.size > FILE_LIMIT) refuse(path + ' is larger than ' + (FILE_LIMIT >> 20) + ' MB');
        total += file.size;
      }
      if (total > TOTAL_LIMIT) refuse('it is larger than ' + (TOTAL_LIMIT >> 20) + ' MB');
      files = await Promise.all(mine.map(async ([path, file]) =>
        [path, new Uint8Array(await file.arrayBuffer())]));
    }
    const byName = new Map();
    for (const [path, bytes] of files) byName.set(nameOf(path).toUpperCase(), bytes);
    return { folder, files: [...byName] };
  };

  const openDb = () => new Promise((resolve, reject) => {
    const request = indexedDB.open(STORY_DB, 1);
    request.onupgradeneeded = () => request.result.createObjectStore('stories', { keyPath: 'key' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const inStore = async (mode, work) => {
    const db = await openDb();
    try {
      return await new Promise((resolve, reject) => {
        const transaction = db.transaction('stories', mode);
        const request = work(transaction.objectStore('stories'));
        transaction.oncomplete = () => resolve(request.result);
        transaction.onerror = () => reject(transaction.error);
      });
    } finally {
      db.close();
    }
  };
  const keep = (story) => inStore('readwrite', (store) => store.put(story));
  const load = (key) => inStore('readonly', (store) => store.get(key));
  // Drops the story kept under `key` and the database of its saves, `saveDb`.
  const forget = async (key, saveDb) => {
    await inStore('readwrite', (store) => store.delete(key));
    await new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase(saveDb);
      request.onsuccess = () => resolve();
      request.onerror = () => reject(request.error);
    });
  };

  // Every file under a dropped folder, as [path, File].
  const walk = async (entry, prefix, out) => {
    if (entry.isFile) {
      out.push([prefix + entry.name, await new Promise((ok, fail) => entry.file(ok, fail))]);
      return;
    }
    const reader = entry.createReader();
    for (;;) {
      const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
      if (batch.length === 0) break;
      for (const child of batch) await walk(child, prefix + entry.name + '/', out);
    }
  };
  // The same for a folder picked with the directory picker.
  const walkHandle = async (handle, prefix, out) => {
    for await (const child of handle.values()) {
      if (child.kind === 'file') out.push([prefix + child.name, await child.getFile()]);
      else await walkHandle(child, prefix + child.name + '/', out);
    }
  };
  const fromInput = (input) => [...input.files].map((file) =>
    [file.webkitRelativePath || file.name, file]);

  // Wires the page's controls. `options`: startFiles() (the first episode's names for the
  // adapter chosen), play(key) (go to the kept story), say(text) for what went wrong.
  const attach = (options) => {
    const take = async (picked) => {
      if (picked.length === 0) return;
      try {
        const story = await readStory(picked, options.startFiles());
        const key = storyKey(story.files);
        const title = storyName(story.files) ||
          nameOf(picked.length === 1 ? picked[0][0] : story.folder || 'story');
        await keep({ key, title, folder: story.folder, files: story.files, added: Date.now() });
        options.play(key);
      } catch (error) {
        options.say(tr('That story cannot be played: {1}.', [error.message]));
      }
    };
    const files = document.getElementById('own-files');
    const folder = document.getElementById('own-folder');
    document.getElementById('own-story').addEventListener('click', () => files.click());
    document.getElementById('own-story-folder').addEventListener('click', async () => {
      if (!window.showDirectoryPicker) {
        folder.click();
        return;
      }
      try {
        const handle = await window.showDirectoryPicker();
        const picked = [];
        await walkHandle(handle, handle.name + '/', picked);
        take(picked);
      } catch (error) {
        if (error.name !== 'AbortError') options.say(tr('That folder cannot be read: {1}', [error.message]));
      }
    });
    files.addEventListener('change', () => take(fromInput(files)));
    folder.addEventListener('change', () => take(fromInput(folder)));
    addEventListener('dragover', (event) => event.preventDefault());
    addEventListener('drop', async (event) => {
      event.preventDefault();
      const items = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry?.());
      const picked = [];
      if (items.every(Boolean)) {
        for (const entry of items) await walk(entry, '', picked);
      } else {
        for (const file of event.dataTransfer.files) picked.push([file.name, file]);
      }
      take(picked);
    });
  };

  return { attach, load, forget, storyKey, unzip, missingFiles };
})();
