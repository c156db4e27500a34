// Runs inside the game's module before main(), on the page only. Browsers keep a page silent
// until the user acts on it, and a touch counts only once the finger lifts (touchend): the
// resume SDL asks Emscripten for listens to touchstart, which comes too early, so each of the
// events that do count resumes the sound here until it runs.
if (typeof window === 'object') {
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () {
      var context = Module['SDL2'] && Module['SDL2'].audioContext;
      if (context && context.state === 'suspended') context.resume();
    }, true);
  });
}
