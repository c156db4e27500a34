// Loads the program this browser can run: the one with threads where the page is given shared
// memory (cross-origin isolated), otherwise the one without them, from single/. A start that
// fails (the program cannot be fetched or compiled, or stops) is told to the page as a
// "plimble-failed" event on window whose detail says why; the page's own Module.onAbort is
// still called.
(function () {
  var Module = window.Module = window.Module || {};
  var hasThreads = typeof SharedArrayBuffer !== 'undefined' && window.crossOriginIsolated === true;
  var failed = false;
  function fail(reason) {
    if (failed) return;
    failed = true;
    window.dispatchEvent(new CustomEvent('plimble-failed', { detail: String(reason) }));
  }
  var pageAbort = Module.onAbort;
  Module.onAbort = function (reason) {
    fail(reason);
    if (pageAbort) pageAbort(reason);
  };
  Module.plimbleBuild = hasThreads ? 'threads' : 'single';
  if (typeof WebAssembly !== 'object') {
    fail('this browser runs no WebAssembly');
    return;
  }
  var script = document.createElement('script');
  script.src = hasThreads ? 'plimble.js' : 'single/plimble.js';
  script.onerror = function () { fail('the program could not be loaded'); };
  document.body.appendChild(script);
})();
