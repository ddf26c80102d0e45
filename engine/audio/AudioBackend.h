#pragma once

#include <string>

namespace bb {

// A sound file as the game named it ("sound/pressed.mp3") and where it was found ("" when
// no such file exists under the search paths).
struct AudioFile {
    std::string name;
    std::string path;
};

// What AudioEngine needs from a sound device. Backends: SdlMixerAudioBackend (audio/sdlmixer,
// the product), RecordingAudioBackend (audio/recording, tests and the headless runner).
// Every operation tolerates files that cannot be loaded: it skips them (one log line per file)
// and the game goes on.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const AudioFile& file) = 0;
    virtual void playMusic(const AudioFile& file, bool loop) = 0;   // replaces the current track
    virtual void stopMusic(bool releaseData) = 0;                   // releaseData = false keeps the track loaded
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;                  // 0..1

    virtual void preloadEffect(const AudioFile& file) = 0;
    // pitch 1.0 = as recorded; pan -1 (left) .. 1 (right); gain 0..1. Returns an id > 0, or 0
    // when nothing could be played.
    virtual unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const AudioFile& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;                // 0..1, scales every gain
};

}  // namespace bb
