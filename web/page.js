// The page around the game, loaded before it: a phone's manners (no scroll, zoom, long-press
// menu or back gesture out of the game), a friendly message instead of a black page when
// the game cannot start, and the service worker that keeps the game for offline starts.
(function () {
  var trouble = document.getElementById('trouble');
  var started = false;

  // Until the first frame is shown, a failure is shown on the page, its cause kept on the page
  // for whoever looks into it; after it the game itself says what went wrong.
  function fail(why, cause) {
    if (started || !trouble.hidden) return;  // the first failure says most
    document.getElementById('trouble-text').textContent = why;
    trouble.hidden = false;
    document.documentElement.dataset.plimble = 'failed';
    if (cause) document.documentElement.dataset.plimbleCause = String(cause);
  }
  window.plimbleFail = fail;
  var broken = 'Plimble could not start. Please reload the page.';
  window.addEventListener('error', function (event) { fail(broken, event.message); });
  window.addEventListener('unhandledrejection', function (event) { fail(broken, event.reason); });

  // The game shows its first frame once that frame holds all its art; till then the canvas
  // stays hidden.
  var canvas = document.getElementById('canvas');
  function shown() {
    if (started) return;
    started = true;
    canvas.style.visibility = 'visible';
    document.documentElement.dataset.plimble = 'started';
    takeOverUpdate();
  }

  // The game's last lines stay on the page as well as in the console, for a test driver that
  // shows no console (WebKit's WebDriver): `total` counts every line written.
  var log = window.plimbleLog = {lines: [], total: 0};
  function kept(write) {
    return function (text) {
      log.lines.push(text);
      if (log.lines.length > 500) log.lines.shift();
      log.total += 1;
      write(text);
    };
  }

  window.Module = {
    canvas: canvas,
    plimbleShown: shown,
    print: kept(console.log.bind(console)),
    printErr: kept(console.warn.bind(console)),
    onAbort: function (what) { fail(broken, what); },
  };
  var unable = 'This browser cannot play Plimble. A recent Chrome, Firefox, Edge or Safari can.';
  if (typeof WebAssembly !== 'object') fail(unable, 'no WebAssembly');
  // The loader (pick-build.js) says when the program cannot be fetched or stops.
  var unloaded = 'Plimble could not be loaded. Please check the connection and reload the page.';
  window.addEventListener('plimble-failed', function (event) {
    fail(/could not be loaded/.test(event.detail) ? unloaded : broken, event.detail);
  });

  // A touch screen's gestures belong to the game: no long-press menu, and the back gesture
  // lands on a copy of this page's history entry, which is put back at once.
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  function trap() {
    if (!(history.state && history.state.plimble)) history.pushState({plimble: true}, '', location.href);
  }
  window.addEventListener('popstate', trap);
  // Browsers skip an entry added before the user acted, so the first touch adds it again.
  ['pointerup', 'keydown'].forEach(function (type) { window.addEventListener(type, trap, true); });
  trap();

  // A new version found at this start takes over once the game runs, for the next start.
  var registration = null;
  function takeOverUpdate() {
    if (started && registration && registration.waiting) registration.waiting.postMessage('take-over');
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    // The update may be found before the registration answers, or after.
    var watch = function (worker) {
      if (worker) worker.addEventListener('statechange', function () { if (worker.state === 'installed') takeOverUpdate(); });
    };
    navigator.serviceWorker.register('sw.js').then(function (r) {
      registration = r;
      watch(r.installing);
      r.addEventListener('updatefound', function () { watch(r.installing); });
      takeOverUpdate();
    }).catch(function (error) {
      console.warn('[web] warning: the game is not kept for offline starts: ' + error);
    });
  }
})();
