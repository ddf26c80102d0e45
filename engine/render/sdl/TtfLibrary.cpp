/*
 * Defines the loader of the SDL2_ttf function table and hands out its result through a load-once
 * helper.
 */
#include "engine/render/sdl/TtfLibrary.h"

#include "engine/core/LazyLibrary.h"

namespace bb {
namespace {

BB_LAZY_LIBRARY_LOAD(TtfLibrary, BB_TTF_FUNCTIONS, TTF_, "libSDL2_ttf-2.0.so.0", "no text is drawn")

}  // namespace

const TtfLibrary* TtfLibrary::get() { return LazyLibrary::loadOnce(load); }

}  // namespace bb
