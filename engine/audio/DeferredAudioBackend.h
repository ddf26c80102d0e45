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

    // Before open(), what each call does:
    void preloadMusic(const AudioFile& file) override;                 // nothing: playing loads it
    void playMusic(const AudioFile& file, bool loop) override;         // remembered, to start at open()
    void stopMusic(bool releaseData) override;                         // forgets the track
    void pauseMusic() override;                                        // remembered
    void resumeMusic() override;                                       // remembered
    bool isMusicPlaying() const override;                              // as asked so far
    void setMusicVolume(float volume) override;                        // remembered
    void preloadEffect(const AudioFile& file) override;                // nothing
    unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan,
                        float gain) override;                          // nothing, 0
    void stopEffect(unsigned id) override;                             // nothing
    void stopAllEffects() override;                                    // nothing
    void unloadEffect(const AudioFile& file) override;                 // nothing
    void setEffectsVolume(float volume) override;                      // remembered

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
