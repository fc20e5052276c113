// The user's folder of the module's file system, kept in IndexedDB file by file. Several
// tabs may have the site open at once (a playing tab beside a settings tab, two settings
// tabs), each with its own copy of the folder in memory, so no tab ever writes its copy
// back whole: every change runs in one IndexedDB transaction that first reads the newest
// stored copy of the user's small files (settings, font style, added idioms), then makes
// the change in memory, and then stores exactly the files that change created, rewrote or
// removed. The browser runs such transactions of all tabs one after another, so each
// write changes only its own key of the newest file. Other tabs hear of each change
// (BroadcastChannel) and read the newest folder when they want it (refresh).
// Both pages load this file (after site.js) before their own script and pomuran.js.
'use strict';

window.pomuranStorage = (function () {
  const userFolder = '/documents';
  const dataFolder = userFolder + '/ルルカ工房/PomuRanScrData';
  // The small files every change reads first: a change of one key rewrites its whole file.
  const keyFiles = ['Settei.ini', 'record.dat', '追加問題.txt'].map((name) => dataFolder + '/' + name);
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('pomuran-user-folder') : null;
  let queue = Promise.resolve();

  // Loads the folder holding a lock that every page asks for first. A page left while it
  // loads (on a first visit: while its database is made) may wait in the browser's
  // back-forward cache with that load unfinished, and the next page's open would wait for
  // it for good; asking for a lock that such a page holds makes the browser drop it.
  function loadHolding(done) {
    const load = () => new Promise((resolve) => FS.syncfs(true, (error) => { done(error); resolve(); }));
    if (navigator.locks) navigator.locks.request('pomuran-user-folder-load', load).catch(done);
    else load();
  }

  // Runs the jobs of this tab one after another (a refresh never meets a change half made).
  function inTurn(job) {
    const run = queue.then(job);
    queue = run.catch(() => {});
    return run;
  }

  function database() {
    return new Promise((resolve, reject) => IDBFS.getDB(userFolder, (error, db) => (error ? reject(error) : resolve(db))));
  }

  // What the folder holds in memory: path -> {node, contents, size, mtime, dir}. A file
  // written again has new contents (or a new node after a rename), so a change is seen
  // even within the same millisecond.
  function localFiles() {
    const files = new Map();
    const walk = (path) => {
      let node, stat;
      try {
        node = FS.lookupPath(path).node;
        stat = FS.stat(path);
      } catch (e) {
        return;
      }
      const dir = FS.isDir(stat.mode);
      files.set(path, { node, contents: node.contents, size: stat.size, mtime: stat.mtime.getTime(), mode: stat.mode, dir });
      if (dir) for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') walk(path + '/' + name);
    };
    walk(userFolder);
    return files;
  }

  function unchanged(a, b) {
    return a.node === b.node && a.contents === b.contents && a.size === b.size && a.mtime === b.mtime;
  }

  // Puts a stored entry into memory (or removes the file when none is stored), with the
  // stored time, so that a later refresh sees it as the same file.
  function takeStored(path, entry) {
    let here = null;
    try { here = FS.stat(path); } catch (e) { /* not in memory */ }
    if (!entry) {
      if (here && FS.isFile(here.mode)) FS.unlink(path);
      return;
    }
    if (here && here.mtime.getTime() === entry.timestamp.getTime()) return;
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, entry.contents);
    FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
  }

  // Stores into `store` what differs between two views of the folder; answers the paths.
  function storeDifferences(store, before, after) {
    const changed = [];
    const now = Date.now();
    for (const [path, file] of after) {
      const old = before.get(path);
      if (file.dir ? old : old && unchanged(old, file)) continue;
      const time = Math.max(now, file.mtime);
      FS.utime(path, time, time);
      const entry = { timestamp: new Date(time), mode: file.mode };
      if (!file.dir) entry.contents = MEMFS.getFileDataAsTypedArray(file.node);
      store.put(entry, path);
      changed.push(path);
    }
    for (const path of [...before.keys()].reverse()) {
      if (!after.has(path)) { store.delete(path); changed.push(path); }
    }
    return changed;
  }

  function tellOtherTabs(paths) {
    if (channel && paths.length) channel.postMessage({ changed: paths });
  }

  const failed = '設定をブラウザーに保存できませんでした。';

  return {
    userFolder,
    // A preRun step for the module: the folder is loaded before anything reads it.
    preRun(onError) {
      return () => {
        FS.mkdir(userFolder);
        FS.mount(IDBFS, {}, userFolder);
        addRunDependency('user-folder');
        loadHolding((error) => {
          if (error) onError('保存された設定を読み込めませんでした。');
          removeRunDependency('user-folder');
        });
      };
    },

    // Reads the newest stored folder into memory (what other tabs changed since).
    refresh() {
      return inTurn(() => new Promise((resolve, reject) => FS.syncfs(true, (error) => (error ? reject(error) : resolve()))));
    },

    // Runs `change` (synchronous: it writes through the module) on the newest copy of the
    // user's files and stores what it changed, all in one transaction. Resolves to what
    // `change` answered; when the browser refuses to store, `onError` hears it and the
    // promise rejects (the change then lives only in this tab's memory until reloaded).
    change(change, onError) {
      return inTurn(async () => {
        const db = await database();
        return new Promise((resolve, reject) => {
          const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          let answer, changed = [], thrown = null;
          const stored = new Map();
          let waiting = keyFiles.length;
          const whenRead = () => {
            try {
              for (const [path, entry] of stored) takeStored(path, entry);
              const before = localFiles();
              answer = change();
              changed = storeDifferences(store, before, localFiles());
            } catch (error) {
              thrown = error;
              transaction.abort();
            }
          };
          for (const path of keyFiles) {
            store.get(path).onsuccess = (event) => {
              stored.set(path, event.target.result);
              if (--waiting === 0) whenRead();
            };
          }
          transaction.oncomplete = () => { tellOtherTabs(changed); resolve(answer); };
          transaction.onabort = () => {
            if (!thrown && onError) onError(failed);
            reject(thrown || transaction.error || new Error(failed));
          };
        });
      });
    },

    // Stores what changed in memory since `before` (a view from `snapshot`), without
    // reading first: for what the play itself wrote.
    snapshot: () => localFiles(),
    keep(before, onError) {
      return inTurn(async () => {
        const db = await database();
        return new Promise((resolve, reject) => {
          const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          const changed = storeDifferences(transaction.objectStore(IDBFS.DB_STORE_NAME), before, localFiles());
          transaction.oncomplete = () => { tellOtherTabs(changed); resolve(); };
          transaction.onabort = () => { if (onError) onError(failed); reject(transaction.error); };
        });
      });
    },

    // Resolves once the changes asked for so far are stored (for the page's tests).
    idle: () => queue.then(() => new Promise((resolve) => setTimeout(resolve, 0))),

    // Calls `listener` when another tab stored a change of the user's folder.
    onOtherTabChange(listener) {
      if (channel) channel.addEventListener('message', () => listener());
    },
  };
})();
