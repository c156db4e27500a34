// Runs inside the game's module before main(). The data folder (/data, src/browser/WebPaths.h)
// lives in the browser's IndexedDB: it is read in before the game starts, and written back
// each time the game replaces a file in it (a save renames its finished temporary file over
// the old one), so a reload or a restart of the browser finds what was saved.
//
// IndexedDB answers later, after the game has gone on; so each small file (the record, the
// preferences) is also copied to the page's local storage, which is written before the
// rename returns: a save is kept once the game has made it, even if the page closes at once.
// At the start those copies win over IndexedDB's, which may have missed the last write.
// The page only: the game's threads load this script too.
if (typeof window === 'object') {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var folder = '/data/';
    var copyPrefix = 'plimble-data:';
    var copyLimit = 64 * 1024;  // bytes; pictures in the folder stay in IndexedDB alone

    function storage() {
      try { return window.localStorage; } catch (e) { return null; }  // refused by the user
    }
    function encode(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return btoa(text);
    }
    function decode(text) {
      var binary = atob(text), bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    }
    function copy(path) {
      var local = storage();
      if (!local) return;
      try {
        var bytes = FS.readFile(path);
        if (bytes.length <= copyLimit) local.setItem(copyPrefix + path, encode(bytes));
        else local.removeItem(copyPrefix + path);
      } catch (e) {
        out('[web] warning: ' + path + ' is kept in IndexedDB only: ' + e);
      }
    }
    function restoreCopies() {
      var local = storage();
      if (!local) return;
      for (var i = 0; i < local.length; ++i) {
        var key = local.key(i);
        if (key.indexOf(copyPrefix + folder) !== 0) continue;
        var path = key.substring(copyPrefix.length);
        try {
          FS.mkdirTree(PATH.dirname(path));
          FS.writeFile(path, decode(local.getItem(key)));
        } catch (e) {
          out('[web] warning: the copy of ' + path + ' could not be restored: ' + e);
        }
      }
    }

    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('plimble-data');
    FS.syncfs(true, function (error) {
      if (error) out('[web] warning: the data folder could not be read: ' + error);
      restoreCopies();
      removeRunDependency('plimble-data');
    });

    // One write-back at a time; a save during one is written by the next.
    var isStoring = false, isDue = false;
    function store() {
      if (isStoring) { isDue = true; return; }
      isStoring = true;
      FS.syncfs(false, function (error) {
        isStoring = false;
        out(error ? '[web] warning: the data folder could not be stored: ' + error : '[web] data folder stored');
        if (isDue) { isDue = false; store(); }
      });
    }
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      if (String(to).indexOf(folder) !== 0) return;
      copy(to);
      store();
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      unlink(path);
      if (String(path).indexOf(folder) !== 0) return;
      var local = storage();
      if (local) local.removeItem(copyPrefix + path);
      store();
    };
  });
}
