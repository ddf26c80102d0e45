// The runner in the page: "?script=NAME" plays tests/scripts/NAME.txt (packaged as
// /scripts/NAME.txt) with the same verbs as the native runner, "?epoch=SECONDS" is its
// --epoch. The run is the native runner's: a fresh data folder in memory (never the player's
// saved one), relative paths of screenshots and dumps in /runner, where a test reads them from
// the page's file system, and the result on the console as "runner: ok" or
// "runner: <the failing line>". Linked into boltbrawl.js ahead of the program (--pre-js).
(() => {
  const query = new URLSearchParams(location.search);
  const script = query.get("script");
  if (!script) return;
  if (!/^[A-Za-z0-9_\/-]+$/.test(script)) {
    console.error("runner: not a script name: " + script);
    return;
  }
  const args = Module.arguments = Module.arguments || [];
  const dataDir = args.indexOf("--data-dir");
  if (dataDir >= 0) args.splice(dataDir, 2);
  args.push("--headless", "--script", "/scripts/" + script + ".txt", "--data-dir", "/runner/data");
  const epoch = query.get("epoch");
  if (epoch) args.push("--epoch", epoch);
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/runner");
    FS.chdir("/runner");
  });
})();
