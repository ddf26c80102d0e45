/*
 * Looks up the SDL2_mixer functions at run time and shares one table through get().
 */
#include "engine/audio/sdlmixer/MixerLibrary.h"

#include "engine/core/LazyLibrary.h"

namespace bb {
namespace {

BB_LAZY_LIBRARY_LOAD(MixerLibrary, BB_MIXER_FUNCTIONS, Mix_, "libSDL2_mixer-2.0.so.0", "sound is off")

}  // namespace

const MixerLibrary* MixerLibrary::get() { return LazyLibrary::loadOnce(load); }

}  // namespace bb
