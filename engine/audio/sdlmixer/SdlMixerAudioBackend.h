#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace bb {

struct MixerLibrary;

// Sound through SDL2_mixer.
//
// Files are read through FileUtils and decoded from memory, so the decoder looks at the
// content, not the extension: "sound/enemy_hit.msp3" plays when it holds MP3 data. A file that
// cannot be read or decoded is skipped with one log line (once per file) and later calls for it
// are no-ops. Decoded effects and music stay cached until unloaded or the backend closes.
//
// Implements: every AudioBackend operation; one music track (loop or once), effects with loop,
// pan and gain, both volumes, preload and unload.
// Does not implement: pitch (SDL_mixer has no resampling per channel; effects play at 1.0),
// cross-fades, more than the mixer's channels at once (a further effect returns 0).
// Needs SDL's audio subsystem; with SDL_AUDIODRIVER=dummy it mixes into nothing at real speed.
class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool open();    // opens the device (44.1 kHz stereo); false + one log line when it cannot
    void close();   // stops everything and frees every cached sound
    bool isOpen() const { return open_; }

    bool isEffectLoaded(const std::string& name) const { return effects_.count(name) != 0; }
    bool isMusicLoaded(const std::string& name) const { return music_.count(name) != 0; }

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
    struct LoadedMusic {
        Mix_Music* music = nullptr;
        std::vector<uint8_t> bytes;  // SDL_mixer streams from this buffer while the track plays
    };

    Mix_Chunk* loadEffect(const AudioFile& file);
    LoadedMusic* loadMusic(const AudioFile& file);
    bool readOnce(const AudioFile& file, std::vector<uint8_t>& bytes);  // false: known bad or unreadable
    void skip(const AudioFile& file, const char* why);

    bool open_ = false;
    const MixerLibrary* mix_ = nullptr;   // opened by open(): until then the program has not loaded it
    std::map<std::string, Mix_Chunk*> effects_;     // by the game's name
    std::map<std::string, LoadedMusic> music_;
    std::set<std::string> skipped_;                 // names already reported as unusable
    std::map<unsigned, int> channelOfEffect_;       // effect id -> mixer channel
    std::map<int, unsigned> effectOnChannel_;
    unsigned nextEffectId_ = 1;
    float effectsVolume_ = 1.0f;
    std::string currentMusic_;
};

}  // namespace bb
