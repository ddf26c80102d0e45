#include "engine/render/Texture2D.h"

#include "engine/core/Backend.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"

namespace bb {

Texture2D* Texture2D::createWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha) {
    return initAndAutorelease(new Texture2D(), &Texture2D::initWithRGBA, rgba, width, height, alpha);
}

bool Texture2D::initWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha) {
    return updateWithRGBA(rgba, width, height, alpha);
}

bool Texture2D::updateWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Texture2D: no pixels or a size that is not positive (%dx%d)", width, height);
        return false;
    }
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    pixels_.assign(rgba, rgba + bytes);
    if (alpha == Alpha::Straight) {
        for (size_t i = 0; i < bytes; i += 4) {
            const unsigned a = pixels_[i + 3];
            if (a == 255) continue;
            pixels_[i] = static_cast<uint8_t>((pixels_[i] * a + 127) / 255);
            pixels_[i + 1] = static_cast<uint8_t>((pixels_[i + 1] * a + 127) / 255);
            pixels_[i + 2] = static_cast<uint8_t>((pixels_[i + 2] * a + 127) / 255);
        }
    }
    width_ = width;
    height_ = height;
    uploaded_ = false;
    return true;
}

TextureHandle Texture2D::deviceHandle(RenderDevice* device) {
    if (!device) return 0;
    const bool sameDevice = handle_ && device_ == device && generation_ == Backend<RenderDevice>::installCount();
    if (sameDevice && uploaded_) return handle_;
    if (sameDevice) {
        uploaded_ = device->updateTexture(handle_, width_, height_, pixels_.data());
        return handle_;
    }
    releaseDeviceTexture();
    handle_ = device->createTexture(width_, height_, pixels_.data());
    device_ = device;
    generation_ = Backend<RenderDevice>::installCount();
    uploaded_ = handle_ != 0;
    return handle_;
}

void Texture2D::releaseDeviceTexture() {
    // A handle from a device that has since gone (or been replaced) is simply forgotten.
    if (handle_ && device_ == Backend<RenderDevice>::get() && generation_ == Backend<RenderDevice>::installCount())
        device_->destroyTexture(handle_);
    handle_ = 0;
    device_ = nullptr;
    uploaded_ = false;
}

Texture2D::~Texture2D() { releaseDeviceTexture(); }

}  // namespace bb
