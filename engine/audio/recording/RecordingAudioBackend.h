#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace bb {

// One call the game made on the sound engine.
struct AudioCall {
    std::string op;        // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                           // "preloadEffect", "playEffect", "stopEffect", "stopAllEffects", "unloadEffect"
    std::string file;      // as the game named it; "" for calls without a file
    bool found = true;     // the file exists under the search paths
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    bool releaseData = false;  // stopMusic
    unsigned id = 0;           // playEffect's result, stopEffect's argument
};

// Plays nothing and remembers everything: for tests and the headless runner. With a log path
// it appends one JSON line per call instead, e.g.
//   {"op": "playEffect", "file": "sound/pressed.mp3", "loop": false, "pitch": 1.0, "pan": 0.0, "gain": 1.0}
// and the file is the record: keeping every call in memory as well made an hour of headless
// play grow by every shot's sound.
// Music counts as playing from playMusic until stopMusic (a non-looping track never ends on
// its own here, since nothing is decoded).
//
// Implements: every AudioBackend operation, as a record (or, with a log path, a log line).
// Does not implement: decoding or playing anything, volumes (ignored, not recorded), pause state
// beyond the record.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::string logPath = "") : logPath_(std::move(logPath)) {}

    const std::vector<AudioCall>& calls() const { return calls_; }  // empty with a log path
    std::vector<AudioCall> callsNamed(const std::string& op) const;
    void clear() { calls_.clear(); }
    const std::string& currentMusic() const { return currentMusic_; }  // "" when none is playing
    const std::string& logPath() const { return logPath_; }

    void preloadMusic(const AudioFile& file) override;
    void playMusic(const AudioFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float) override {}

    void preloadEffect(const AudioFile& file) override;
    unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void unloadEffect(const AudioFile& file) override;
    void setEffectsVolume(float) override {}

    static std::string toJson(const AudioCall& call);

private:
    void record(AudioCall call);

    std::string logPath_;
    std::vector<AudioCall> calls_;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace bb
