#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/resources/FileUtils.h"

namespace bb {
namespace {
AudioEngine* g_instance = nullptr;
float clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void AudioEngine::setBackend(AudioBackend* backend) {
    backend_ = backend;
    if (!backend_) return;
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

AudioFile AudioEngine::resolve(const std::string& file) {
    return AudioFile{file, FileUtils::getInstance()->fullPathForFilename(file)};
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (backend_) backend_->preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (backend_) backend_->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (backend_) backend_->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (backend_) backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_ && backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (backend_) backend_->preloadEffect(resolve(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!backend_) return 0;
    return backend_->playEffect(resolve(file), loop, pitch, std::min(1.0f, std::max(-1.0f, pan)), clamp01(gain));
}

void AudioEngine::stopEffect(unsigned id) {
    if (backend_ && id) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (backend_) backend_->unloadEffect(resolve(file));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace bb
