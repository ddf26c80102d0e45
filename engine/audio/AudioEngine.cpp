/*
 * Passes the game's sound calls to the installed backend, turning file names into AudioFile pairs
 * and clamping volumes, pan and gain on the way. Each forwarding method asks backend() for the
 * device at the moment of the call, so a backend can be installed or swapped at any time. The
 * engine itself holds just the two volumes and the install count they were last sent for.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/core/Backend.h"
#include "engine/resources/FileUtils.h"

namespace bb {
namespace {
AudioEngine* g_instance = nullptr;
// A NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

// Pointers from an earlier getInstance() dangle after this. The next getInstance() builds an
// engine with both volumes back at 1.
void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

AudioBackend* AudioEngine::backend() const {
    AudioBackend* installed = Backend<AudioBackend>::get();
    const unsigned install = Backend<AudioBackend>::installCount();
    // Comparing counts rather than pointers also catches a backend reinstalled at the same
    // address. If the volumes went out at count 2, later calls skip this until the count changes.
    if (installed && install != volumesSentAtInstall_) {  // a new backend starts at the volumes set so far
        installed->setMusicVolume(musicVolume_);
        installed->setEffectsVolume(effectsVolume_);
        volumesSentAtInstall_ = install;
    }
    return installed;
}

// The name travels with the path because an empty path alone could not tell a backend which file
// to report as missing.
AudioFile AudioEngine::resolve(const std::string& file) {
    return AudioFile{file, FileUtils::getInstance()->fullPathForFilename(file)};
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    // The this-> is needed: the new local is already in scope in its own initializer and hides the
    // method.
    if (AudioBackend* backend = this->backend()) backend->preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (AudioBackend* backend = this->backend()) backend->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (AudioBackend* backend = this->backend()) backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (AudioBackend* backend = this->backend()) backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (AudioBackend* backend = this->backend()) backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { 
    AudioBackend* backend = this->backend();
    return backend && backend->isMusicPlaying();
 }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored before backend() is called, so a volume set with no backend is kept, and a newly
    // installed one is handed the new value.
    musicVolume_ = clamp01(volume);
    if (AudioBackend* backend = this->backend()) backend->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (AudioBackend* backend = this->backend()) backend->preloadEffect(resolve(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioBackend* backend = this->backend();
    if (!backend) return 0;
    // Pitch goes through as given; pan is held to -1..1 and gain to 0..1.
    return backend->playEffect(resolve(file), loop, pitch, std::min(1.0f, std::max(-1.0f, pan)), clamp01(gain));
}

void AudioEngine::stopEffect(unsigned id) {
    AudioBackend* backend = this->backend();
    // Id 0 is playEffect's "nothing played", so callers may pass its result back unchecked.
    if (backend && id) backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (AudioBackend* backend = this->backend()) backend->stopAllEffects();
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (AudioBackend* backend = this->backend()) backend->unloadEffect(resolve(file));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    if (AudioBackend* backend = this->backend()) backend->setEffectsVolume(effectsVolume_);
}

}  // namespace bb
