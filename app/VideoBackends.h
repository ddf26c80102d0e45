#pragma once

namespace bb {

class SdlView;

// The video backends: the view's GL device as Backend<RenderDevice>, this build's picture
// decoder (resources/codec/PlatformPictureDecoder.h) as Backend<ImageDecoder> and SDL_ttf as
// Backend<FontRasterizer> (those two unless others are installed already). Neither of the last two needs a window, so a test or tool that loads
// pictures or text without a view calls installMedia() alone.
//
// The device stays installed until the view is destroyed (the device takes itself out).
class VideoBackends {
public:
    static void install(SdlView& view);
    static void installMedia();
    // install(view), and the Director draws into the view with its renderer from now on.
    static void drawThrough(SdlView& view);
};

}  // namespace bb
