#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace bb {

// The game's sound: one music track at a time and fire-and-forget effects.
//
// Names are resolved through FileUtils (search paths) before they reach the backend; the
// backend, not the name's extension, decides the format from the file's content. The backend
// is whatever is installed as Backend<AudioBackend> (engine/core/Backend.h); a newly installed
// one is given the current volumes before its first call. With none installed every call is a
// no-op, so code that plays sound runs in any test.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();                  // forgets the volumes (tests); the backend stays installed

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);    // 0..1
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);         // id > 0, or 0 when nothing played
    void stopEffect(unsigned id);
    void stopAllEffects();
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);            // 0..1
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine() = default;
    static AudioFile resolve(const std::string& file);
    AudioBackend* backend() const;   // the installed one, or null

    mutable unsigned volumesSentAtInstall_ = 0;   // Backend<AudioBackend>::installCount() last served
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace bb
