#pragma once

namespace bb {

// Ending a run from outside. Runs that step frames without a window (the headless runner, the
// layout preview) never read SDL's quit event, so Ctrl-C (SIGINT), SIGTERM and SIGHUP set this
// flag instead; their frame loops look at it every frame, stop, let the store close cleanly and
// exit with exitCode() (128 + the signal, as a shell reports a death by that signal). A second
// signal while the first is being handled ends the process at once, the default way.
class StopRequest {
public:
    static void installSignalHandlers();   // replaces the handlers of SIGINT, SIGTERM and SIGHUP
    static bool requested();               // a signal has come
    static int signalNumber();             // the signal that came; 0 when none
    static int exitCode();                 // 128 + signalNumber(); 0 when none
    static void request(int number);       // tests: as if that signal had come
    static void clear();                   // tests: forget a signal
};

}  // namespace bb
