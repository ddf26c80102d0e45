/*
 * Plays music and effects through SDL2_mixer, reached by the function table in mix_, which is set
 * by open(). Files are read whole into memory, loaded once and cached by name; one that fails is
 * put in skipped_ and not tried again. Effects are decoded up front, while music keeps its file
 * bytes beside the decoder that reads them. Two maps, id to channel and channel to id, tie the ids
 * given to the game to mixer channels and must change together.
 */
#include "engine/audio/sdlmixer/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/sdlmixer/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace bb {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;     // samples per mix; ~23 ms of latency at 44.1 kHz
constexpr int kMixChannels = 32;     // effects that can sound at once

// MIX_MAX_VOLUME is 128, so 0.5 gives 64; values outside 0..1 are clamped first.
int toMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() { close(); }

// Calling it again while open does nothing. A failure leaves open_ false, which turns loading and
// playing into no-ops, and a later call may try again.
bool SdlMixerAudioBackend::open() {
    if (open_) return true;
    mix_ = MixerLibrary::get();
    if (!mix_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); sound is off", SDL_GetError());
        return false;
    }
    mix_->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix_->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        log("Audio: cannot open the mixer (%s); sound is off", Mix_GetError());
        // Undoes the two steps that had succeeded, in reverse order.
        mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix_->AllocateChannels(kMixChannels);
    open_ = true;
    return true;
}

// Playback halts first, then chunks and tracks are freed while the mixer is still open, and only
// then does the device close. Tracks are freed before music_.clear() releases the bytes they read
// from. skipped_ is kept, so a reopened device still passes over the same files.
void SdlMixerAudioBackend::close() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    for (auto& [name, chunk] : effects_) mix_->FreeChunk(chunk);
    for (auto& [name, loaded] : music_) mix_->FreeMusic(loaded.music);
    effects_.clear();
    music_.clear();
    channelOfEffect_.clear();
    effectOnChannel_.clear();
    currentMusic_.clear();
    mix_->CloseAudio();
    mix_->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlMixerAudioBackend::skip(const AudioFile& file, const char* why) {
    // insert() reports whether the name was new, which limits the log to one line per file.
    if (skipped_.insert(file.name).second) log("Audio: skipping %s: %s", file.name.c_str(), why);
}

// Fills bytes and returns true only for a non-empty file that has not failed before. Cached files
// never get here, as both loaders look in their maps first.
bool SdlMixerAudioBackend::readOnce(const AudioFile& file, std::vector<uint8_t>& bytes) {
    if (!open_ || skipped_.count(file.name)) return false;
    if (file.path.empty()) {
        skip(file, "file not found");
        return false;
    }
    bytes = FileUtils::getInstance()->getDataFromFile(file.path);
    if (bytes.empty()) {
        skip(file, "empty or unreadable");
        return false;
    }
    return true;
}

Mix_Chunk* SdlMixerAudioBackend::loadEffect(const AudioFile& file) {
    auto cached = effects_.find(file.name);
    if (cached != effects_.end()) return cached->second;
    // A local buffer is enough: the decoded chunk no longer needs the file's bytes once loading
    // returns.
    std::vector<uint8_t> bytes;
    if (!readOnce(file, bytes)) return nullptr;
    // Mix_LoadWAV_RW sniffs the content (WAVE, MP3, OGG, FLAC, ...) and decodes it fully.
    Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        skip(file, Mix_GetError());
        return nullptr;
    }
    effects_[file.name] = chunk;
    return chunk;
}

SdlMixerAudioBackend::LoadedMusic* SdlMixerAudioBackend::loadMusic(const AudioFile& file) {
    auto cached = music_.find(file.name);
    if (cached != music_.end()) return &cached->second;
    LoadedMusic loaded;
    // Read into the struct itself, because the decoder goes on reading these bytes during playback
    // and they must live as long as the track.
    if (!readOnce(file, loaded.bytes)) return nullptr;
    loaded.music = mix_->LoadMUS_RW(SDL_RWFromConstMem(loaded.bytes.data(), static_cast<int>(loaded.bytes.size())), 1);
    if (!loaded.music) {
        skip(file, Mix_GetError());
        return nullptr;
    }
    // Moving the map entry keeps the vector's heap buffer, which is what the decoder points at.
    return &(music_[file.name] = std::move(loaded));
}

void SdlMixerAudioBackend::preloadMusic(const AudioFile& file) { loadMusic(file); }

void SdlMixerAudioBackend::playMusic(const AudioFile& file, bool loop) {
    LoadedMusic* loaded = loadMusic(file);
    if (!loaded) return;
    // For music the count is the number of plays: 1 is once, -1 is endless.
    if (mix_->PlayMusic(loaded->music, loop ? -1 : 1) != 0) {
        log("Audio: cannot play %s: %s", file.name.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = file.name;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    if (!open_) return;
    mix_->HaltMusic();
    // currentMusic_ stays set when a track runs out by itself, so its data can still be released
    // afterwards. Other preloaded tracks stay cached.
    if (releaseData && !currentMusic_.empty()) {
        auto loaded = music_.find(currentMusic_);
        if (loaded != music_.end()) {
            // Must come before the erase, which destroys the bytes the decoder points at.
            mix_->FreeMusic(loaded->second.music);
            music_.erase(loaded);
        }
    }
    currentMusic_.clear();
}

void SdlMixerAudioBackend::pauseMusic() {
    if (open_) mix_->PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (open_) mix_->ResumeMusic();
}

// SDL2_mixer still reports a paused track as playing, hence the second test.
bool SdlMixerAudioBackend::isMusicPlaying() const { return open_ && mix_->PlayingMusic() && !mix_->PausedMusic(); }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    if (open_) mix_->VolumeMusic(toMixVolume(volume));
}

void SdlMixerAudioBackend::preloadEffect(const AudioFile& file) { loadEffect(file); }

unsigned SdlMixerAudioBackend::playEffect(const AudioFile& file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = loadEffect(file);
    if (!chunk) return 0;
    // Channel -1 asks for any free one. Here the count is extra repeats, unlike PlayMusic: 0 plays
    // once, -1 repeats without end.
    const int channel = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped, as on any phone
    // A channel keeps its volume from the effect before, so it is set for every effect. Gain 0.5
    // at effects volume 0.5 gives 0.25, or 32 of 128.
    mix_->Volume(channel, toMixVolume(gain * effectsVolume_));
    // Equal-gain pan: the far side fades out while the near side stays at full level.
    const float clamped = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.5 gives left 128 and right 255; pan 0 gives 255 on both sides.
    const Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - clamped)));
    const Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + clamped)));
    mix_->SetPanning(channel, left, right);

    // An effect that ends by itself leaves its entries behind until its channel is reused. If
    // effect 5 ended on channel 3 and effect 9 now takes it, id 5 is dropped here, so
    // stopEffect(5) cannot silence effect 9.
    auto previous = effectOnChannel_.find(channel);
    if (previous != effectOnChannel_.end()) channelOfEffect_.erase(previous->second);
    const unsigned id = nextEffectId_++;
    channelOfEffect_[id] = channel;
    effectOnChannel_[channel] = id;
    return id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    auto found = channelOfEffect_.find(id);
    if (found == channelOfEffect_.end()) return;
    mix_->HaltChannel(found->second);
    // The channel is read through found, so this erase has to precede the one that invalidates it.
    effectOnChannel_.erase(found->second);
    channelOfEffect_.erase(found);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) mix_->HaltChannel(-1);
    channelOfEffect_.clear();
    effectOnChannel_.clear();
}

void SdlMixerAudioBackend::unloadEffect(const AudioFile& file) {
    // While closed the cache is empty, so this returns before mix_ is touched.
    auto found = effects_.find(file.name);
    if (found == effects_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < kMixChannels; ++channel)
        if (mix_->GetChunk(channel) == found->second) mix_->HaltChannel(channel);
    mix_->FreeChunk(found->second);
    effects_.erase(found);
}

// Read when an effect starts; those already sounding keep the volume they were given.
void SdlMixerAudioBackend::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace bb
