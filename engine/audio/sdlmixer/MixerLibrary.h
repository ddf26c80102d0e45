#pragma once

#include <SDL_mixer.h>

namespace bb {

// SDL2_mixer, opened when a sound device is first opened rather than linked into the program:
// with its MIDI, MOD, FLAC, Vorbis, Opus and MP3 decoders it maps some 30 shared objects, about
// 10 ms of the dynamic loader before the first frame, which a run without sound (headless, no
// device) never needs at all. In the browser build these are the functions linked in.
//
// Every function the sound backend calls, for BB_LAZY_LIBRARY_LOAD.
#define BB_MIXER_FUNCTIONS(X, P)                                                            \
    X(P, Init) X(P, Quit) X(P, OpenAudio) X(P, CloseAudio) X(P, AllocateChannels)           \
    X(P, LoadWAV_RW) X(P, LoadMUS_RW) X(P, FreeChunk) X(P, FreeMusic) X(P, PlayMusic)       \
    X(P, HaltMusic) X(P, PauseMusic) X(P, ResumeMusic) X(P, PlayingMusic) X(P, PausedMusic) \
    X(P, VolumeMusic) X(P, PlayChannel) X(P, HaltChannel) X(P, Volume) X(P, SetPanning)     \
    X(P, GetChunk)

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
