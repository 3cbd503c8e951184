// Runs before the game's main(): mounts the browser's persistent storage (IndexedDB) where
// the game keeps its save folder and waits for it to load, and resumes the sound once the
// player first touches, clicks or presses a key (browsers start audio suspended).
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  ENV.XDG_DATA_HOME = '/persist';
  addRunDependency('hb-storage');
  FS.syncfs(true, function(err) {
    if (err) console.error('housebreak: cannot read the browser storage: ' + err);
    removeRunDependency('hb-storage');
  });
});

(function() {
  var events = ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'];
  var unlock = function() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (!context) return;  // the mixer is not open yet; the next touch tries again
    if (context.state === 'suspended') context.resume();
    if (context.state !== 'suspended') {
      events.forEach(function(name) { window.removeEventListener(name, unlock, true); });
      Module.hbAudioUnlocked = true;
    }
  };
  events.forEach(function(name) { window.addEventListener(name, unlock, true); });
})();
