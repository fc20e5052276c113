// The user's folder of the module's file system, kept in IndexedDB: mounted and loaded
// before the module runs, saved after the play and after every settings change. Both
// pages load this file before their own script and pomuran.js.
'use strict';

// The page's files are kept for offline visits (service_worker.js).
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service_worker.js').catch((error) => console.warn('service worker:', error));
}

window.pomuranStorage = (function () {
  const userFolder = '/documents';
  let saving = false, saveAgain = false;
  const listeners = [];

  return {
    // A preRun step for the module: the folder is loaded before anything reads it.
    preRun(onError) {
      return () => {
        FS.mkdir(userFolder);
        FS.mount(IDBFS, {}, userFolder);
        addRunDependency('user-folder');
        FS.syncfs(true, (error) => {
          if (error) onError('保存された設定を読み込めませんでした。');
          removeRunDependency('user-folder');
        });
      };
    },
    // Saves the folder; a save asked for during a save runs after it. `onError` hears a
    // failure (the browser's storage full or refused).
    save(onError) {
      if (onError) listeners.push(onError);
      if (saving) { saveAgain = true; return; }
      saving = true;
      FS.syncfs(false, (error) => {
        saving = false;
        if (error) for (const tell of listeners.splice(0)) tell('設定をブラウザーに保存できませんでした。');
        else listeners.length = 0;
        if (saveAgain) { saveAgain = false; this.save(); }
      });
    },
  };
})();
