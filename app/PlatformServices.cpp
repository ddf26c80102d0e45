#include "app/PlatformServices.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/audio/sdlmixer/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/host/Language.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/net/HttpClient.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "engine/resources/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"

namespace bb {
namespace {

struct Installed {
    std::unique_ptr<SdlMixerAudioBackend> mixer;
    std::unique_ptr<RecordingAudioBackend> recorder;
};

Installed& installed() {
    static Installed state;
    return state;
}

void installAudio(bool headless) {
    Installed& state = installed();
    if (!headless) {
        state.mixer = std::make_unique<SdlMixerAudioBackend>();
        if (state.mixer->open()) {
            AudioEngine::getInstance()->setBackend(state.mixer.get());
            return;
        }
        state.mixer.reset();  // no device: keep going with the recorder so the game logic is unchanged
    }
    const std::string log = headless ? FileUtils::getInstance()->getWritablePath() + "sound.log" : "";
    state.recorder = std::make_unique<RecordingAudioBackend>(log);
    AudioEngine::getInstance()->setBackend(state.recorder.get());
}

}  // namespace

void PlatformServices::install(const PlatformServicesOptions& options) {
    if (!options.language.empty()) setLanguageOverride(options.language);
    SqliteSettingsStore::install();
    CurlHttpTransport::install();
    installAudio(options.headless);

    DesktopHostOptions host;
    host.openUrls = !options.headless;
    host.storePageUrl = options.storePageUrl;
    host.makerPageUrl = options.makerPageUrl;
    DesktopHost::install(host);
}

void PlatformServices::shutdown() {
    HttpClient::destroyInstance();
    AudioEngine::getInstance()->setBackend(nullptr);
    Installed& state = installed();
    if (state.mixer) state.mixer->close();
    state.mixer.reset();
    state.recorder.reset();
    SettingsStore::destroyInstance();
    DesktopHost::uninstall();
}

RecordingAudioBackend* PlatformServices::recordingAudio() { return installed().recorder.get(); }

}  // namespace bb
