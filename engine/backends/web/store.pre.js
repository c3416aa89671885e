// Before the game starts: the store's folder, /store, mirrored from the
// browser's IndexedDB. Without IndexedDB (some private windows, a page
// opened from a file) the store lives in memory for the visit.
Module.pimbrellaStore = {mounted: false, busy: false, again: false};
Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir('/store');
  if (typeof indexedDB === 'undefined') {
    console.log('no IndexedDB here: choices last until the page closes');
    return;
  }
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('store');
  FS.syncfs(true, function (err) {
    if (err) console.log('the stored choices could not be read (' + err + '); starting afresh');
    else Module.pimbrellaStore.mounted = true;
    removeRunDependency('store');
  });
});
