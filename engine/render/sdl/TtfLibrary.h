#pragma once

#include <SDL_ttf.h>

namespace bb {

// SDL2_ttf, opened when the first text is drawn rather than linked into the program: with
// FreeType, HarfBuzz and GLib it maps several shared objects before the first frame, and the
// home screen shows no text. In the browser build these are the functions linked in.
//
// Every function the text backend calls, for BB_LAZY_LIBRARY_LOAD.
#define BB_TTF_FUNCTIONS(X, P)                                                              \
    X(P, Init) X(P, Quit) X(P, OpenFont) X(P, CloseFont) X(P, SetFontWrappedAlign)          \
    X(P, FontLineSkip) X(P, SizeUTF8) X(P, SetFontOutline) X(P, RenderUTF8_Blended_Wrapped)

struct TtfLibrary {
    // The library with every function below resolved; null (with a log line, once) when
    // SDL2_ttf is not installed or lacks one of them. Thread-safe.
    static const TtfLibrary* get();

    int (*Init)();
    void (*Quit)();
    TTF_Font* (*OpenFont)(const char*, int);
    void (*CloseFont)(TTF_Font*);
    void (*SetFontWrappedAlign)(TTF_Font*, int);
    int (*FontLineSkip)(const TTF_Font*);
    int (*SizeUTF8)(TTF_Font*, const char*, int*, int*);
    void (*SetFontOutline)(TTF_Font*, int);
    SDL_Surface* (*RenderUTF8_Blended_Wrapped)(TTF_Font*, const char*, SDL_Color, Uint32);
};

}  // namespace bb
