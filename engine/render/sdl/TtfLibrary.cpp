#include "engine/render/sdl/TtfLibrary.h"

#include "engine/core/LazyLibrary.h"

namespace bb {
namespace {

bool load(TtfLibrary& ttf) {
#if defined(__EMSCRIPTEN__)
#define BB_TAKE_LINKED(name) ttf.name = &TTF_##name;
    BB_TTF_FUNCTIONS(BB_TAKE_LINKED)
#undef BB_TAKE_LINKED
    return true;
#else
    constexpr const char* kName = "libSDL2_ttf-2.0.so.0";
    constexpr const char* kWithout = "no text is drawn";
    void* library = LazyLibrary::open(kName, kWithout);
    bool all = library != nullptr;
#define BB_RESOLVE(name)                                                                                  \
    all = all && (ttf.name = reinterpret_cast<decltype(ttf.name)>(                                      \
                      LazyLibrary::function(library, kName, "TTF_" #name, kWithout))) != nullptr;
    BB_TTF_FUNCTIONS(BB_RESOLVE)
#undef BB_RESOLVE
    return all;
#endif
}

}  // namespace

const TtfLibrary* TtfLibrary::get() { return LazyLibrary::loadOnce(load); }

}  // namespace bb
