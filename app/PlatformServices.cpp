/*
 * Owns the backends that the engine reaches through its Backend<> slots, one set for the process.
 * install() makes settings first, then audio, then HTTP and the host, and puts a raw pointer to
 * each into its slot. shutdown() starts with HTTP and empties each slot before freeing the object
 * it pointed to. In a window the audio slot holds a deferred backend, and openSound() has it pick
 * the real one.
 */
#include "app/PlatformServices.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/audio/sdlmixer/SdlMixerAudioBackend.h"
#include "engine/core/Backend.h"
#include "engine/core/HeapPolicy.h"
#include "engine/host/Language.h"
#include "engine/net/HttpClient.h"
#if defined(__EMSCRIPTEN__)
#include "engine/host/web/WebHost.h"
#include "engine/net/fetch/FetchHttpTransport.h"
#include "engine/settings/idbfs/IndexedDbSettingsStore.h"
#else
#include "engine/host/desktop/DesktopHost.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "engine/net/curl/CurlLibrary.h"
#endif
#include "engine/resources/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/settings/sqlite/SqliteSettingsStore.h"
#endif

namespace bb {
namespace {

// The backends in use; each is installed into its subsystem's Backend<> slot and lives until
// shutdown() takes it out again.
struct Installed {
    std::unique_ptr<SettingsBackend> settings;
#if defined(__EMSCRIPTEN__)
    std::unique_ptr<FetchHttpTransport> http;
    std::unique_ptr<WebHost> host;
#else
    std::unique_ptr<CurlHttpTransport> http;
    std::unique_ptr<DesktopHost> host;
#endif
    std::unique_ptr<SdlMixerAudioBackend> mixer;
    std::unique_ptr<RecordingAudioBackend> recorder;
    std::unique_ptr<DeferredAudioBackend> deferred;   // a window's sound until openSound()
};

// Built on first use, so no other file's static initialisation order matters.
Installed& installed() {
    static Installed state;
    return state;
}

// Returns a raw pointer; the object stays owned by installed(). It fills no slot itself, so the
// caller decides where the pointer goes.
AudioBackend* openAudio(bool headless) {
    Installed& state = installed();
    if (!headless) {
        state.mixer = std::make_unique<SdlMixerAudioBackend>();
        if (state.mixer->open()) return state.mixer.get();
        state.mixer.reset();  // no device: keep going with the recorder so the game logic is unchanged
    }
    // Only a headless run names a log file; the recorder that stands in for a missing device gets
    // no path.
    const std::string log = headless ? FileUtils::getInstance()->getWritablePath() + "sound.log" : "";
    state.recorder = std::make_unique<RecordingAudioBackend>(log);
    return state.recorder.get();
}

}  // namespace

void PlatformServices::prepareProcess() {
    applyHeapPolicy();
#if !defined(__EMSCRIPTEN__)
    CurlLibrary::prepareProcess();
#endif
}

void PlatformServices::install(const PlatformServicesOptions& options) {
    if (!options.language.empty()) setLanguageOverride(options.language);
    Installed& state = installed();
    // settings is the first backend made below and only shutdown() frees it, so non-null means an
    // earlier install() is still in force.
    if (state.settings) shutdown();   // a second install must not free backends still in use

#if defined(__EMSCRIPTEN__)
    state.settings = std::make_unique<IndexedDbSettingsStore>();   // the SQLite file, kept in IndexedDB
#else
    state.settings = std::make_unique<SqliteSettingsStore>();
#endif
    Backend<SettingsBackend>::install(state.settings.get());

    if (options.headless) {
        Backend<AudioBackend>::install(openAudio(true));
    } else {
        // The lambda puts off the choice of device until the deferred backend calls it. The slot
        // keeps pointing at the deferred backend afterwards, so the mixer or recorder is reached
        // through it.
        state.deferred = std::make_unique<DeferredAudioBackend>([] { return openAudio(false); });
        Backend<AudioBackend>::install(state.deferred.get());
    }
    installHttpAndHost(options);
}

#if defined(__EMSCRIPTEN__)
void PlatformServices::installHttpAndHost(const PlatformServicesOptions& options) {
    installed().http = std::make_unique<FetchHttpTransport>();
    // The page's transport goes into the asynchronous slot, the desktop's into the HttpTransport
    // slot.
    Backend<AsyncHttpTransport>::install(installed().http.get());

    WebHostOptions host;
    host.storePageUrl = options.storePageUrl;
    host.makerPageUrl = options.makerPageUrl;
    installed().host = std::make_unique<WebHost>(host);
    Backend<HostBackend>::install(installed().host.get());
}
#else
void PlatformServices::installHttpAndHost(const PlatformServicesOptions& options) {
    Installed& state = installed();
    state.http = std::make_unique<CurlHttpTransport>();
    Backend<HttpTransport>::install(state.http.get());

    DesktopHostOptions host;
    // A headless run must not open a browser.
    host.openUrls = !options.headless;
    host.storePageUrl = options.storePageUrl;
    host.makerPageUrl = options.makerPageUrl;
    state.host = std::make_unique<DesktopHost>(host);
    Backend<HostBackend>::install(state.host.get());
}
#endif

void PlatformServices::shutdown() {
    Installed& state = installed();
    HttpClient::destroyInstance();   // joins the worker before its transport goes
    // Each build fills one of these two slots; clearing both lets the same shutdown serve either.
    Backend<HttpTransport>::install(nullptr);
    Backend<AsyncHttpTransport>::install(nullptr);
    state.http.reset();

    Backend<AudioBackend>::install(nullptr);
    // Once opened, the deferred backend has been handed a raw pointer to the mixer or recorder, so
    // it goes before both.
    state.deferred.reset();
    // openAudio() drops a mixer that failed to open, so one still here has an open device.
    if (state.mixer) state.mixer->close();
    state.mixer.reset();
    state.recorder.reset();

    SettingsStore::destroyInstance();   // closes the file through the backend
    Backend<SettingsBackend>::install(nullptr);
    state.settings.reset();

    Backend<HostBackend>::install(nullptr);
    state.host.reset();   // waits for the page openers
}

void PlatformServices::openSound() {
    // deferred is null in a headless run, before install() and after shutdown().
    if (installed().deferred) installed().deferred->open();
}

// In a window this stays null unless openSound() found no device.
RecordingAudioBackend* PlatformServices::recordingAudio() { return installed().recorder.get(); }

}  // namespace bb
