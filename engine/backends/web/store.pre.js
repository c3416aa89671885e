// Before the game starts: the store's folder, /store, and the photo album's,
// /photos, mirrored from the browser's IndexedDB, each in a database of its
// own (IDBFS names one after its folder), so that photos filling the quota
// never keep the store from being written. Without IndexedDB (some private
// windows, a page opened from a file) both live in memory for the visit.
//
// Records a folder's loader cannot take (no contents, a FIFO, a file in a
// folder that is not stored, a folder where the store's file belongs, a
// timestamp that is not a date) would stop every load and every later copy
// for good: each is dropped first, with one console line, and the folder is
// written back at its next save.
//
// `mounted`: the store's folder is kept; `busy`: a copy is under way;
// `behind`: the last copy of a folder failed.
Module.pimbrellaStore = {mounted: false, busy: false, again: false, behind: false};

// The game's store file (WebPage.cpp's storeFile) and IDBFS's layout of a
// mounted folder: one database named after the folder, one object store.
var PIMBRELLA_STORE_FOLDER = '/store';
var PIMBRELLA_STORE_FILE = '/store/UserDefault.xml';
var PIMBRELLA_FILE_DATA = 'FILE_DATA';
// The folders kept, the store first; `what` names one in a console line.
var PIMBRELLA_KEPT_FOLDERS = [
  {path: PIMBRELLA_STORE_FOLDER, what: 'the store', mounted: false, lastError: ''},
  {path: '/photos', what: 'the photo album', mounted: false, lastError: ''},  // WebPage.cpp's picturesFolder
];

// Why the loader cannot take the record of `root`'s database, or '' when it
// can. `folders` holds the folders kept so far (records come in key order, a
// folder first).
function pimbrellaRecordFault(root, key, record, folders) {
  if (typeof key !== 'string' || key.indexOf(root + '/') !== 0) return 'lies outside its folder';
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

// Drops the records of `root`'s database the loader cannot take, then calls
// `done` (always, whatever the database does).
function pimbrellaDropBadRecords(root, done) {
  var ended = false;
  var end = function () { if (!ended) { ended = true; done(); } };
  var request;
  try {
    request = indexedDB.open(root);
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
    folders[root] = true;
    files.openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      var why = pimbrellaRecordFault(root, cursor.key, cursor.value, folders);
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

// Writes `root` back to its database in one transaction and calls `done`
// with nothing or the error once it ended: complete, failed or aborted (a
// full quota aborts it at the commit), never left waiting. Only what changed
// is written: a photo once, when it is new.
function pimbrellaWriteFolder(root, done) {
  var ended = false;
  var end = function (err) { if (!ended) { ended = true; done(err); } };
  var mount = FS.lookupPath(root).node.mount;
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

// Writes the kept folders one after the other, then calls `done` with
// whether every one was written. A failure is said once for each folder and
// cause.
function pimbrellaWriteFolders(done) {
  var failed = false;
  var next = function (i) {
    if (i === PIMBRELLA_KEPT_FOLDERS.length) return done(!failed);
    var folder = PIMBRELLA_KEPT_FOLDERS[i];
    if (!folder.mounted) return next(i + 1);
    pimbrellaWriteFolder(folder.path, function (err) {
      var cause = err ? String(err && err.name ? err.name + ': ' + err.message : err) : '';
      if (cause && cause !== folder.lastError) console.warn(folder.what + ' could not be kept in this browser: ' + cause);
      folder.lastError = cause;
      failed = failed || !!err;
      next(i + 1);
    });
  };
  next(0);
}

// One copy at a time; a save during a copy copies again once it ended. A
// copy that failed is tried again at the next save, or when the page goes
// out of sight.
Module.pimbrellaSyncStore = function () {
  var store = Module.pimbrellaStore;
  if (!PIMBRELLA_KEPT_FOLDERS.some(function (f) { return f.mounted; })) return;
  if (store.busy) { store.again = true; return; }
  store.busy = true;
  pimbrellaWriteFolders(function (allKept) {
    store.busy = false;
    store.behind = !allKept;
    if (store.again) { store.again = false; Module.pimbrellaSyncStore(); }
  });
};

// Mounts `folder`, drops the records its loader cannot take and loads the
// rest; `done` is called when it ended, whatever happened.
function pimbrellaLoadFolder(folder, done) {
  FS.mount(IDBFS, {}, folder.path);
  pimbrellaDropBadRecords(folder.path, function () {
    IDBFS.syncfs(FS.lookupPath(folder.path).node.mount, true, function (err) {
      if (err) console.log(folder.what + ' could not be read (' + err + '); starting afresh');
      else folder.mounted = true;
      done();
    });
  });
}

Module.preRun = [].concat(Module.preRun || [], function () {
  PIMBRELLA_KEPT_FOLDERS.forEach(function (folder) { FS.mkdir(folder.path); });
  if (typeof indexedDB === 'undefined') {
    console.log('no IndexedDB here: choices and photos last until the page closes');
    return;
  }
  PIMBRELLA_KEPT_FOLDERS.forEach(function (folder) {
    addRunDependency('kept ' + folder.path);
    pimbrellaLoadFolder(folder, function () {
      if (folder.path === PIMBRELLA_STORE_FOLDER) Module.pimbrellaStore.mounted = folder.mounted;
      removeRunDependency('kept ' + folder.path);
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && Module.pimbrellaStore.behind) Module.pimbrellaSyncStore();
  });
});
