/*
 * Buffers music requests and volumes as plain state until open() obtains the real backend, then
 * replays them and forwards what follows. Only the latest wishes survive, not the sequence of
 * calls: two playMusic() calls before open() start just the second track. The object never deletes
 * the backend its opener returns.
 */
#include "engine/audio/DeferredAudioBackend.h"

namespace bb {

void DeferredAudioBackend::open() {
    if (openCalled_) return;
    // Set before the opener runs, so a nested open() returns at once and a failed attempt is not
    // repeated.
    openCalled_ = true;
    opened_ = opener_ ? opener_() : nullptr;
    if (!opened_) return;
    // Volumes go first, so the track does not start at the device's own level.
    opened_->setMusicVolume(musicVolume_);
    opened_->setEffectsVolume(effectsVolume_);
    if (!playing_) return;
    opened_->playMusic(music_, loop_);
    // A paused track is started and then paused, so that a later resumeMusic() has something to
    // resume.
    if (paused_) opened_->pauseMusic();
}

void DeferredAudioBackend::preloadMusic(const AudioFile& file) {
    if (opened_) opened_->preloadMusic(file);
}

void DeferredAudioBackend::playMusic(const AudioFile& file, bool loop) {
    if (opened_) return opened_->playMusic(file, loop);
    music_ = file;
    loop_ = loop;
    // Such a request also replaces the track remembered before it.
    playing_ = !file.path.empty();   // a file that is not there plays nothing
    paused_ = false;
}

void DeferredAudioBackend::stopMusic(bool releaseData) {
    if (opened_) return opened_->stopMusic(releaseData);
    playing_ = paused_ = false;
}

void DeferredAudioBackend::pauseMusic() {
    if (opened_) return opened_->pauseMusic();
    // A pause with no track asked for leaves nothing to remember.
    paused_ = playing_;
}

void DeferredAudioBackend::resumeMusic() {
    if (opened_) return opened_->resumeMusic();
    paused_ = false;
}

bool DeferredAudioBackend::isMusicPlaying() const {
    if (opened_) return opened_->isMusicPlaying();
    // Once open() has failed, openCalled_ makes this false whatever has been asked for.
    return !openCalled_ && playing_ && !paused_;
}

void DeferredAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (opened_) opened_->setMusicVolume(volume);
}

void DeferredAudioBackend::preloadEffect(const AudioFile& file) {
    if (opened_) opened_->preloadEffect(file);
}

unsigned DeferredAudioBackend::playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) {
    return opened_ ? opened_->playEffect(file, loop, pitch, pan, gain) : 0;
}

void DeferredAudioBackend::stopEffect(unsigned id) {
    if (opened_) opened_->stopEffect(id);
}

void DeferredAudioBackend::stopAllEffects() {
    if (opened_) opened_->stopAllEffects();
}

void DeferredAudioBackend::unloadEffect(const AudioFile& file) {
    if (opened_) opened_->unloadEffect(file);
}

void DeferredAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (opened_) opened_->setEffectsVolume(volume);
}

}  // namespace bb
