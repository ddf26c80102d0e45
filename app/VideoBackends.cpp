/*
 * Puts a view's device and the media decoders into the engine's Backend slots, and can hand the
 * view to the Director as well.
 */
#include "app/VideoBackends.h"

#include "engine/core/Backend.h"
#include "engine/render/sdl/SdlFontRasterizer.h"
#include "engine/runtime/Director.h"
#include "engine/resources/codec/PlatformPictureDecoder.h"
#include "engine/video/sdl/SdlView.h"

namespace bb {

void VideoBackends::install(SdlView& view) {
    Backend<RenderDevice>::install(view.device());
    installMedia();
}

void VideoBackends::drawThrough(SdlView& view) {
    install(view);
    Director* director = Director::getInstance();
    director->setView(&view);
    director->setRenderer(view.getRenderer());
}

void VideoBackends::installMedia() {
    // A backend that is already there stays, so calling this again, as each install() does,
    // replaces nothing.
    if (!Backend<ImageDecoder>::get()) Backend<ImageDecoder>::install(platformPictureDecoder());
    if (!Backend<FontRasterizer>::get()) Backend<FontRasterizer>::install(SdlFontRasterizer::shared());
}

}  // namespace bb
