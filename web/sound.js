// The page's sound is suspended until a person's gesture, as browsers require. SDL resumes its
// Web Audio context on the first touchstart, but a touch's start is not such a gesture (the
// browser takes its end: touchend, a pointer let go, a mouse button, a key), so that resume is
// refused and the game stays silent. Resumed here on those events instead, whenever the
// context is not running (a phone call or another app may suspend it again); the first time it
// runs the console says so. Linked into boltbrawl.js ahead of the program (--pre-js).
function unlockSound() {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context || context.state === "running") return;
  context.resume().then(() => {
    if (Module.boltbrawlSoundOn || context.state !== "running") return;
    Module.boltbrawlSoundOn = true;
    console.log("boltbrawl: sound on");
  }, (error) => console.warn("boltbrawl: sound stays off: " + error));
}
for (const type of ["touchend", "pointerup", "mousedown", "keydown"]) {
  document.addEventListener(type, unlockSound, { capture: true });
}
