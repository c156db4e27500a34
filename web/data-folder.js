// Runs inside the game's module before main(). The data folder (/data, src/web/WebPaths.h)
// lives in the browser's IndexedDB: it is read in before the game starts, and written back
// each time the game replaces a file in it (a save renames its finished temporary file over
// the old one), so a reload or a restart of the browser finds what was saved.
// The page only: the game's threads load this script too.
if (typeof window === 'object') {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('plimble-data');
    FS.syncfs(true, function (error) {
      if (error) out('[web] warning: the data folder could not be read: ' + error);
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
      if (String(to).indexOf('/data/') === 0) store();
    };
  });

}
