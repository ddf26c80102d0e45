// The game's writable folder (/data: the settings file, the downloaded promotion) kept in the
// browser's IndexedDB, so progress survives closing the tab and reloading. Linked into
// boltbrawl.js ahead of the program (--pre-js): the folder is loaded before main runs, and
// saved when the game asks (Module.boltbrawlSaveData, after each committed settings write)
// and when the page is hidden. Storage the browser refuses (private mode, no IndexedDB, quota)
// is said in one console line, and the game plays on with the folder in memory.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("boltbrawl-data");
  FS.syncfs(true, (error) => {
    if (error) refuseStorage(error);
    else Module.boltbrawlStorage = "indexeddb";
    removeRunDependency("boltbrawl-data");
  });
});

function refuseStorage(error) {
  if (Module.boltbrawlStorage === "memory") return;
  Module.boltbrawlStorage = "memory";
  console.warn("boltbrawl: storage refused (" + (error && (error.name || error.message) || error) +
               "): progress is kept in memory only");
}

// One copy to IndexedDB at a time; asks made meanwhile make one more copy after it.
// Module.boltbrawlSaving: a copy is in flight (tests wait for it before a reload).
let saveAgain = false;
Module.boltbrawlSaving = false;
Module.boltbrawlSaveData = () => {
  if (Module.boltbrawlStorage !== "indexeddb") return;
  if (Module.boltbrawlSaving) { saveAgain = true; return; }
  Module.boltbrawlSaving = true;
  FS.syncfs(false, (error) => {
    Module.boltbrawlSaving = false;
    if (error) { refuseStorage(error); return; }
    if (saveAgain) { saveAgain = false; Module.boltbrawlSaveData(); }
  });
};
document.addEventListener("visibilitychange", () => { if (document.hidden) Module.boltbrawlSaveData(); });
