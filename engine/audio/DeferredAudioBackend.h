#pragma once

#include <functional>

#include "engine/audio/AudioBackend.h"

namespace bb {

// Stands in for a sound device that opens later: SDL2_mixer's libraries and the device take
// about 15 ms, which a windowed start would otherwise spend before its first frame. Until
// open() it keeps what the game asks of the music (the track, whether it loops, plays or is
// paused) and both volumes, and hands them over then, so the home music starts as the device
// opens; effects asked for before are left out (the game reads and plays none before its first
// frame is drawn). From open() on every call goes straight through. An opener that gives no
// backend leaves the game silent, as no backend at all would.
//
// Implements: every AudioBackend operation. Does not implement: effects before open().
class DeferredAudioBackend : public AudioBackend {
public:
    using Opener = std::function<AudioBackend*()>;   // the opened backend, or null
    explicit DeferredAudioBackend(Opener opener) : opener_(std::move(opener)) {}

    void open();   // once; later calls do nothing
    bool isOpen() const { return opened_; }

    void preloadMusic(const AudioFile& file) override;
    void playMusic(const AudioFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const AudioFile& file) override;
    unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void unloadEffect(const AudioFile& file) override;
    void setEffectsVolume(float volume) override;

private:
    Opener opener_;
    AudioBackend* opened_ = nullptr;
    bool openCalled_ = false;
    // The music as asked for while closed.
    AudioFile music_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace bb
