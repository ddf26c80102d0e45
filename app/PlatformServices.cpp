#include "app/PlatformServices.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/audio/sdlmixer/SdlMixerAudioBackend.h"
#include "engine/core/Backend.h"
#include "engine/host/Language.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/net/HttpClient.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "engine/resources/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"

namespace bb {
namespace {

// The backends in use; each is installed into its subsystem's Backend<> slot and lives until
// shutdown() takes it out again.
struct Installed {
    std::unique_ptr<SqliteSettingsStore> settings;
    std::unique_ptr<CurlHttpTransport> http;
    std::unique_ptr<SdlMixerAudioBackend> mixer;
    std::unique_ptr<RecordingAudioBackend> recorder;
    std::unique_ptr<DesktopHost> host;
};

Installed& installed() {
    static Installed state;
    return state;
}

AudioBackend* openAudio(bool headless) {
    Installed& state = installed();
    if (!headless) {
        state.mixer = std::make_unique<SdlMixerAudioBackend>();
        if (state.mixer->open()) return state.mixer.get();
        state.mixer.reset();  // no device: keep going with the recorder so the game logic is unchanged
    }
    const std::string log = headless ? FileUtils::getInstance()->getWritablePath() + "sound.log" : "";
    state.recorder = std::make_unique<RecordingAudioBackend>(log);
    return state.recorder.get();
}

}  // namespace

void PlatformServices::install(const PlatformServicesOptions& options) {
    if (!options.language.empty()) setLanguageOverride(options.language);
    Installed& state = installed();
    if (state.settings) shutdown();   // a second install must not free backends still in use

    state.settings = std::make_unique<SqliteSettingsStore>();
    Backend<SettingsBackend>::install(state.settings.get());

    state.http = std::make_unique<CurlHttpTransport>();
    Backend<HttpTransport>::install(state.http.get());

    Backend<AudioBackend>::install(openAudio(options.headless));

    DesktopHostOptions host;
    host.openUrls = !options.headless;
    host.storePageUrl = options.storePageUrl;
    host.makerPageUrl = options.makerPageUrl;
    state.host = std::make_unique<DesktopHost>(host);
    Backend<HostBackend>::install(state.host.get());
}

void PlatformServices::shutdown() {
    Installed& state = installed();
    HttpClient::destroyInstance();   // joins the worker before its transport goes
    Backend<HttpTransport>::install(nullptr);
    state.http.reset();

    Backend<AudioBackend>::install(nullptr);
    if (state.mixer) state.mixer->close();
    state.mixer.reset();
    state.recorder.reset();

    SettingsStore::destroyInstance();   // closes the file through the backend
    Backend<SettingsBackend>::install(nullptr);
    state.settings.reset();

    Backend<HostBackend>::install(nullptr);
    state.host.reset();   // waits for the page openers
}

RecordingAudioBackend* PlatformServices::recordingAudio() { return installed().recorder.get(); }

}  // namespace bb
