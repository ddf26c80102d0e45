#include "engine/video/headless/HeadlessView.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/video/sdl/SdlImageDecoder.h"
#include "engine/video/sdl/SdlMediaBackends.h"

#include <SDL.h>

namespace bb {

std::unique_ptr<HeadlessView> HeadlessView::create(int width, int height, const SurfaceAttributes& surface,
                                                   GlLevel level) {
    std::unique_ptr<HeadlessView> view(new HeadlessView(width, height));
    if (!view->window_.open("Boltbrawl (headless)", width, height, false, surface, level)) return nullptr;
    view->renderer_.setDevice(view->window_.device());
    view->renderer_.setFramebufferSize(view->window_.drawableWidth(), view->window_.drawableHeight());
    installSdlMediaBackends();
    return view;
}

HeadlessView::HeadlessView(int width, int height) : View(static_cast<float>(width), static_cast<float>(height)) {}

HeadlessView::~HeadlessView() { renderer_.setDevice(nullptr); }

void HeadlessView::setFrameSize(float width, float height) {
    View::setFrameSize(width, height);
    if (window_.window()) SDL_SetWindowSize(window_.window(), static_cast<int>(width), static_cast<int>(height));
    renderer_.setFramebufferSize(window_.drawableWidth(), window_.drawableHeight());
}

void HeadlessView::pollEvents() {
    SDL_PumpEvents();  // keeps SDL's queue from growing; nothing here is input
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void HeadlessView::present() { window_.finish(); }

bool HeadlessView::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    GlRenderDevice* device = window_.device();
    return device && device->readPixels(width, height, rgba);
}

bool HeadlessView::saveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!readPixels(width, height, rgba)) {
        log("HeadlessView: no frame to save as %s", path.c_str());
        return false;
    }
    return savePng(path, width, height, rgba.data());
}

}  // namespace bb
