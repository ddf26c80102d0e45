#pragma once

#include <string>

namespace bb {

class RecordingAudioBackend;

struct PlatformServicesOptions {
    bool headless = false;      // recording audio (<writable>/sound.log), host pages logged, never opened
    std::string storePageUrl;   // gotoComment
    std::string makerPageUrl;   // gotoDevelopmentWeb
    std::string language;       // device language override ("" = from the environment)
};

// Installs the desktop backends into the engine's Backend<> slots in one call, after the writable
// folder and the resource root are known (FileUtils): settings in SQLite, sound through
// SDL_mixer (or the recording backend when headless or when no audio device opens), HTTP
// through libcurl (the browser's fetch in a page), and the desktop host (the web host) for HostBridge.
// A window's sound device opens with openSound(), which the game calls once its first frame is
// drawn: until then the music asked for waits for it (engine/audio/DeferredAudioBackend).
class PlatformServices {
public:
    // The program's first call, before any thread starts: the heap's policy and the settings
    // the platform's libraries read from the environment as they are loaded.
    static void prepareProcess();
    static void install(const PlatformServicesOptions& options);
    static void openSound();  // the sound device of a window, once; nothing to do headless
    static void shutdown();   // joins the HTTP thread, closes audio and the settings file

    static RecordingAudioBackend* recordingAudio();  // the recording backend in use, or null

private:
    static void installHttpAndHost(const PlatformServicesOptions& options);   // the platform's own
};

}  // namespace bb
