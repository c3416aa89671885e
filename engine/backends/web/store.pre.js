// Before the game starts: the store's folder, /store, mirrored from the
// browser's IndexedDB. Without IndexedDB (some private windows, a page
// opened from a file) the store lives in memory for the visit.
//
// Records the folder's loader cannot take (no contents, a FIFO, a file in a
// folder that is not stored, a folder where the store's file belongs, a
// timestamp that is not a date) would stop every load and every later copy
// for good: each is dropped first, with one console line, and the game's
// store is written back at its next save.
Module.pimbrellaStore = {mounted: false, busy: false, again: false, behind: false, lastError: ''};

// The game's store file (WebPage.cpp's storeFile) and IDBFS's layout of a
// mounted folder: one database named after the folder, one object store.
var PIMBRELLA_STORE_FOLDER = '/store';
var PIMBRELLA_STORE_FILE = '/store/UserDefault.xml';
var PIMBRELLA_FILE_DATA = 'FILE_DATA';

// Why the loader cannot take the record, or '' when it can. `folders`
// holds the folders kept so far (records come in key order, a folder first).
function pimbrellaRecordFault(key, record, folders) {
  if (typeof key !== 'string' || key.indexOf(PIMBRELLA_STORE_FOLDER + '/') !== 0) return 'lies outside the store\'s folder';
  if (!record || typeof record !== 'object') return 'has no contents';
  if (!(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime())) return 'has a timestamp that is not a date';
  var type = typeof record.mode === 'number' ? record.mode & 61440 : -1;  // S_IFMT
  var folder = type === 16384, file = type === 32768;                     // S_IFDIR, S_IFREG
  if (!folder && !file) return 'is neither a file nor a folder';
  if (!folders[key.substring(0, key.lastIndexOf('/'))]) return 'lies in a folder that is not stored';
  if (folder && key === PIMBRELLA_STORE_FILE) return 'is a folder where the store\'s file belongs';
  if (file && !ArrayBuffer.isView(record.contents)) return 'has no contents';
  return '';
}

// Drops the records the loader cannot take, then calls `done` (always,
// whatever the database does).
function pimbrellaDropBadRecords(done) {
  var ended = false;
  var end = function () { if (!ended) { ended = true; done(); } };
  var request;
  try {
    request = indexedDB.open(PIMBRELLA_STORE_FOLDER);
  } catch (e) {
    return end();
  }
  // No database yet: nothing to check, and none is made here.
  request.onupgradeneeded = function (e) { e.target.transaction.abort(); };
  request.onerror = function (e) { e.preventDefault(); end(); };
  request.onblocked = end;
  request.onsuccess = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains(PIMBRELLA_FILE_DATA)) { db.close(); return end(); }
    var tx = db.transaction([PIMBRELLA_FILE_DATA], 'readwrite');
    var files = tx.objectStore(PIMBRELLA_FILE_DATA);
    var folders = {};
    folders[PIMBRELLA_STORE_FOLDER] = true;
    files.openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      var why = pimbrellaRecordFault(cursor.key, cursor.value, folders);
      if (why) {
        console.warn('the stored record ' + String(cursor.key) + ' ' + why + '; it is dropped');
        cursor.delete();
      } else if ((cursor.value.mode & 61440) === 16384) {
        folders[cursor.key] = true;
      }
      cursor.continue();
    };
    tx.oncomplete = tx.onabort = function () { db.close(); end(); };
  };
}

// Writes the folder back to IndexedDB in one transaction and calls `done`
// with nothing or the error once it ended: complete, failed or aborted (a
// full quota aborts it at the commit), never left waiting.
function pimbrellaWriteStore(done) {
  var ended = false;
  var end = function (err) { if (!ended) { ended = true; done(err); } };
  var mount = FS.lookupPath(PIMBRELLA_STORE_FOLDER).node.mount;
  IDBFS.getLocalSet(mount, function (err, local) {
    if (err) return end(err);
    IDBFS.getRemoteSet(mount, function (err, remote) {
      if (err) return end(err);
      var tx;
      try {
        tx = remote.db.transaction([PIMBRELLA_FILE_DATA], 'readwrite');
      } catch (e) {
        return end(e);
      }
      tx.oncomplete = function () { end(null); };
      tx.onabort = function () { end(tx.error || new Error('the copy was aborted')); };
      var files = tx.objectStore(PIMBRELLA_FILE_DATA);
      try {
        Object.keys(local.entries).sort().forEach(function (path) {
          var there = remote.entries[path];
          if (there && +there.timestamp === +local.entries[path].timestamp) return;
          IDBFS.loadLocalEntry(path, function (err, entry) {
            if (err) throw err;
            files.put(entry, path);
          });
        });
        Object.keys(remote.entries).forEach(function (path) { if (!local.entries[path]) files.delete(path); });
      } catch (e) {
        tx.abort();
        end(e);
      }
    });
  });
}

// One copy at a time; a save during a copy copies again once it ended. A
// copy that failed is said once for each cause; the next save, or the page
// going out of sight, tries again.
Module.pimbrellaSyncStore = function () {
  var store = Module.pimbrellaStore;
  if (!store.mounted) return;
  if (store.busy) { store.again = true; return; }
  store.busy = true;
  pimbrellaWriteStore(function (err) {
    store.busy = false;
    store.behind = !!err;
    var cause = err ? String(err && err.name ? err.name + ': ' + err.message : err) : '';
    if (cause && cause !== store.lastError) console.warn('the store could not be kept in this browser: ' + cause);
    store.lastError = cause;
    if (store.again) { store.again = false; Module.pimbrellaSyncStore(); }
  });
};

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir(PIMBRELLA_STORE_FOLDER);
  if (typeof indexedDB === 'undefined') {
    console.log('no IndexedDB here: choices last until the page closes');
    return;
  }
  FS.mount(IDBFS, {}, PIMBRELLA_STORE_FOLDER);
  addRunDependency('store');
  pimbrellaDropBadRecords(function () {
    FS.syncfs(true, function (err) {
      if (err) console.log('the stored choices could not be read (' + err + '); starting afresh');
      else Module.pimbrellaStore.mounted = true;
      removeRunDependency('store');
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && Module.pimbrellaStore.behind) Module.pimbrellaSyncStore();
  });
});
