#include "engine/audio/sdlmixer/MixerLibrary.h"

#include "engine/core/LazyLibrary.h"

namespace bb {
namespace {

bool load(MixerLibrary& mix) {
#if defined(__EMSCRIPTEN__)
#define BB_TAKE_LINKED(name) mix.name = &Mix_##name;
    BB_MIXER_FUNCTIONS(BB_TAKE_LINKED)
#undef BB_TAKE_LINKED
    return true;
#else
    constexpr const char* kName = "libSDL2_mixer-2.0.so.0";
    constexpr const char* kWithout = "sound is off";
    void* library = LazyLibrary::open(kName, kWithout);
    bool all = library != nullptr;
#define BB_RESOLVE(name)                                                                                  \
    all = all && (mix.name = reinterpret_cast<decltype(mix.name)>(                                      \
                      LazyLibrary::function(library, kName, "Mix_" #name, kWithout))) != nullptr;
    BB_MIXER_FUNCTIONS(BB_RESOLVE)
#undef BB_RESOLVE
    return all;
#endif
}

}  // namespace

const MixerLibrary* MixerLibrary::get() { return LazyLibrary::loadOnce(load); }

}  // namespace bb
