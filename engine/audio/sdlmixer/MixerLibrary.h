#pragma once

#include <SDL_mixer.h>

namespace bb {

// SDL2_mixer, opened when a sound device is first opened rather than linked into the program:
// with its MIDI, MOD, FLAC, Vorbis, Opus and MP3 decoders it maps some 30 shared objects, about
// 10 ms of the dynamic loader before the first frame, which a run without sound (headless, no
// device) never needs at all. The browser build has no shared libraries: there the functions
// are the ones linked into the program.
// Every function the sound backend calls, as X(name): Mix_<name> in the library.
#define BB_MIXER_FUNCTIONS(X)                                                                          \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV_RW) X(LoadMUS_RW)         \
    X(FreeChunk) X(FreeMusic) X(PlayMusic) X(HaltMusic) X(PauseMusic) X(ResumeMusic) X(PlayingMusic) \
    X(PausedMusic) X(VolumeMusic) X(PlayChannel) X(HaltChannel) X(Volume) X(SetPanning) X(GetChunk)

struct MixerLibrary {
    // The library with every function below resolved; null (with a log line, once) when
    // SDL2_mixer is not installed or lacks one of them. Thread-safe.
    static const MixerLibrary* get();

    int (*Init)(int);
    void (*Quit)();
    int (*OpenAudio)(int, Uint16, int, int);
    void (*CloseAudio)();
    int (*AllocateChannels)(int);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int);
    Mix_Music* (*LoadMUS_RW)(SDL_RWops*, int);
    void (*FreeChunk)(Mix_Chunk*);
    void (*FreeMusic)(Mix_Music*);
    int (*PlayMusic)(Mix_Music*, int);
    int (*HaltMusic)();
    void (*PauseMusic)();
    void (*ResumeMusic)();
    int (*PlayingMusic)();
    int (*PausedMusic)();
    int (*VolumeMusic)(int);
    int (*PlayChannel)(int, Mix_Chunk*, int);
    int (*HaltChannel)(int);
    int (*Volume)(int, int);
    int (*SetPanning)(int, Uint8, Uint8);
    Mix_Chunk* (*GetChunk)(int);
};

}  // namespace bb
