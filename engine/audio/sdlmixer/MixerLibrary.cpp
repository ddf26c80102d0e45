#include "engine/audio/sdlmixer/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Log.h"

namespace bb {
namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    if (!out) log("Audio: SDL2_mixer has no %s; sound is off", name);
    return out != nullptr;
}

bool load(MixerLibrary& mix) {
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        log("Audio: cannot open SDL2_mixer (%s); sound is off", dlerror());
        return false;
    }
    // Kept open for the life of the program, as a linked library would be.
    return resolve(library, "Mix_Init", mix.Init) && resolve(library, "Mix_Quit", mix.Quit) &&
           resolve(library, "Mix_OpenAudio", mix.OpenAudio) && resolve(library, "Mix_CloseAudio", mix.CloseAudio) &&
           resolve(library, "Mix_AllocateChannels", mix.AllocateChannels) &&
           resolve(library, "Mix_LoadWAV_RW", mix.LoadWAV_RW) && resolve(library, "Mix_LoadMUS_RW", mix.LoadMUS_RW) &&
           resolve(library, "Mix_FreeChunk", mix.FreeChunk) && resolve(library, "Mix_FreeMusic", mix.FreeMusic) &&
           resolve(library, "Mix_PlayMusic", mix.PlayMusic) && resolve(library, "Mix_HaltMusic", mix.HaltMusic) &&
           resolve(library, "Mix_PauseMusic", mix.PauseMusic) && resolve(library, "Mix_ResumeMusic", mix.ResumeMusic) &&
           resolve(library, "Mix_PlayingMusic", mix.PlayingMusic) &&
           resolve(library, "Mix_PausedMusic", mix.PausedMusic) &&
           resolve(library, "Mix_VolumeMusic", mix.VolumeMusic) &&
           resolve(library, "Mix_PlayChannel", mix.PlayChannel) &&
           resolve(library, "Mix_HaltChannel", mix.HaltChannel) && resolve(library, "Mix_Volume", mix.Volume) &&
           resolve(library, "Mix_SetPanning", mix.SetPanning) && resolve(library, "Mix_GetChunk", mix.GetChunk);
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static MixerLibrary mix{};
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = load(mix); });
    return loaded ? &mix : nullptr;
}

}  // namespace bb
