// Runs inside the game's module before main(), on the page only: what the game's screen asks
// of the page. The game reads what happened to the canvas and the page since its last frame
// (Module.plimbleScreen.take(), see src/browser/WebLoop.cpp) and says whether a rhyme is playing
// (Module.plimbleScreen.keepAwake).
//  - A resize may clear the canvas even where its size stays, so the next frame is drawn.
//  - A hidden page (another tab, the phone locked) shows no frames, and its sound stops: the
//    sound resumes when the page is shown again, if it was running.
//  - While a rhyme plays the screen stays awake (the Screen Wake Lock API, where the browser has
//    it); the lock goes when the rhyme is left or the page hidden, and comes back on return.
if (typeof window === 'object') {
  Module['plimbleScreen'] = (function () {
    var REDRAW = 1, WAS_HIDDEN = 2, HIDDEN = 4;
    var events = REDRAW;
    var isAwakeWanted = false;
    var lock = null;
    var isSoundHeld = false;
    var watched = null;
    function context() { return Module['SDL2'] && Module['SDL2'].audioContext; }
    // A tap starts the sound asynchronously: if the page is hidden before it is running, it is
    // held as soon as it starts.
    function watch(sound) {
      if (watched === sound) return;
      watched = sound;
      sound.addEventListener('statechange', function () {
        if (document.hidden && sound.state === 'running') {
          sound.suspend();
          isSoundHeld = true;
        }
      });
    }
    function requestLock() {
      if (lock || !isAwakeWanted || document.hidden || !navigator.wakeLock) return;
      lock = 'pending';
      navigator.wakeLock.request('screen').then(function (sentinel) {
        if (!isAwakeWanted || document.hidden) {
          sentinel.release();
          lock = null;
          return;
        }
        lock = sentinel;
        sentinel.addEventListener('release', function () { if (lock === sentinel) lock = null; });
      }, function () { lock = null; });
    }
    function releaseLock() {
      if (lock && lock !== 'pending') lock.release();
      lock = null;
    }
    window.addEventListener('resize', function () { events |= REDRAW; });
    document.addEventListener('visibilitychange', function () {
      var sound = context();
      if (document.hidden) {
        events |= WAS_HIDDEN;
        releaseLock();
        if (sound) watch(sound);
        if (sound && sound.state === 'running') {
          sound.suspend();
          isSoundHeld = true;
        }
      } else {
        events |= REDRAW;
        if (sound && isSoundHeld) sound.resume();
        isSoundHeld = false;
        requestLock();
      }
    });
    return {
      take: function () {
        var taken = events | (document.hidden ? HIDDEN : 0);
        events = 0;
        return taken;
      },
      keepAwake: function (isWanted) {
        isAwakeWanted = isWanted;
        if (isWanted) requestLock();
        else releaseLock();
      },
      isAwake: function () { return lock !== null && lock !== 'pending'; }
    };
  })();
}
