/*
 * Holds a picture as premultiplied RGBA8 in memory until a device first needs it. The creators and
 * updaters store the pixels through takePixels() and note whether they are opaque; deviceHandle()
 * uploads them at the first draw and then drops the memory copy, so a later device needs the
 * reloader to bring them back. createOnDevice() and uploadBand() go the other way: the device
 * texture comes first and is filled band by band, with no whole copy here. A handle counts only
 * while its device and the backend's install count are both unchanged.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Backend.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace bb {
namespace {

// Adding 127 before dividing rounds to the nearest level: 200 at alpha 128 gives 25727 / 255 =
// 100. Must run once per buffer, since a second pass would darken the colours again.
void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        rgba[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
}

// True when every pixel of `bytes` RGBA8 bytes has alpha 255 (then premultiplying changes nothing).
bool allOpaque(const uint8_t* rgba, size_t bytes) {
    for (size_t i = 3; i < bytes; i += 4)
        if (rgba[i] != 255) return false;
    // An empty buffer ends here too and counts as opaque.
    return true;
}

// Rows of opaque RGBA8 as RGB565, rounded to the nearest level.
void toRgb565(const uint8_t* rgba, size_t pixels, std::vector<uint16_t>& out) {
    out.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * 4;
        // Scales to 0..31 or 0..63 with rounding, so 255 becomes the top level and a red of 200
        // becomes 6327 / 255 = 24. Alpha is not read.
        const unsigned r = (p[0] * 31u + 127u) / 255u, g = (p[1] * 63u + 127u) / 255u, b = (p[2] * 31u + 127u) / 255u;
        out[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
    }
}

constexpr int kRgb565BandRows = 64;   // rows converted at a time: a band, never a whole copy

}  // namespace

Texture2D* Texture2D::createWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha) {
    return initAndAutorelease(new Texture2D(), &Texture2D::initWithRGBA, rgba, width, height, alpha);
}

Texture2D* Texture2D::createWithRGBA(std::vector<uint8_t>&& rgba, int width, int height, Alpha alpha) {
    auto* texture = new Texture2D();
    if (!texture->updateWithRGBA(std::move(rgba), width, height, alpha)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::premultiplyStraight(std::vector<uint8_t>& rgba) {
    const bool opaque = allOpaque(rgba.data(), rgba.size());
    if (!opaque) premultiply(rgba);
    return opaque;
}

// Takes the caller's word for `opaque` and for the premultiplying, so nothing is scanned or
// converted here.
Texture2D* Texture2D::createWithPrepared(std::vector<uint8_t>&& premultiplied, int width, int height, bool opaque) {
    auto* texture = new Texture2D();
    if (!texture->takePixels(std::move(premultiplied), width, height)) {
        delete texture;
        return nullptr;
    }
    // Set before the search below, which skips opaque pictures.
    texture->opaque_ = opaque;
    texture->findOpaqueInsides();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createOnDevice(RenderDevice* device, int width, int height, Storage storage) {
    if (!device || width <= 0 || height <= 0) {
        log("Texture2D: no device or a size that is not positive (%dx%d)", width, height);
        return nullptr;
    }
    // A zero handle, whether RGB565 was not asked for or the device has none, leads to RGBA8
    // below.
    TextureHandle handle = storage == Storage::Rgb565WhenOpaque ? device->createRgb565Texture(width, height) : 0;
    const bool rgb565 = handle != 0;
    if (!handle) handle = device->createTexture(width, height, nullptr);
    if (!handle) return nullptr;
    auto* texture = new Texture2D();
    texture->storage_ = storage;
    texture->rgb565_ = rgb565;
    texture->width_ = width;
    texture->height_ = height;
    texture->opaque_ = true;   // until a band says otherwise
    texture->handle_ = handle;
    texture->device_ = device;
    texture->generation_ = Backend<RenderDevice>::installCount();
    // Marks the still unfilled texture as uploaded, so deviceHandle() returns the handle instead
    // of looking for pixels in memory.
    texture->uploaded_ = true;
    if (texture->isSearched()) texture->insideFinder_ = std::make_unique<OpaqueInsideFinder>(width, height);
    texture->autorelease();
    return texture;
}

bool Texture2D::uploadBand(int firstRow, int rows, const uint8_t* rgba, Alpha alpha) {
    if (!handle_ || !rgba || firstRow < 0 || rows <= 0 || firstRow + rows > height_) return false;
    const size_t bytes = static_cast<size_t>(width_) * rows * 4;
    // A band with no transparency is the same premultiplied or not, so it goes up without a copy.
    const bool opaqueBand = allOpaque(rgba, bytes);
    // Can only go from true to false: one band with transparency settles it for the whole picture.
    opaque_ = opaque_ && opaqueBand;
    if (insideFinder_) {
        insideFinder_->addRows(firstRow, rows, rgba);
        // The band that reaches the bottom row ends the search and frees the finder, so it has to
        // come last. Insides are kept only for a picture with some transparency.
        if (firstRow + rows == height_) {
            if (!opaque_) opaqueInsides_ = insideFinder_->insides();
            insideFinder_.reset();
        }
    }
    if (rgb565_) {
        std::vector<uint16_t> band;
        toRgb565(rgba, static_cast<size_t>(width_) * static_cast<size_t>(rows), band);
        return device_->updateRgb565Rows(handle_, firstRow, rows, width_, band.data());
    }
    if (alpha == Alpha::Premultiplied || opaqueBand) return device_->updateTextureRows(handle_, firstRow, rows, width_, rgba);
    // The caller's rows are const, so they are premultiplied in a copy of this band.
    std::vector<uint8_t> band(rgba, rgba + bytes);
    premultiply(band);
    return device_->updateTextureRows(handle_, firstRow, rows, width_, band.data());
}

bool Texture2D::initWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha) {
    return updateWithRGBA(rgba, width, height, alpha);
}

bool Texture2D::updateWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Texture2D: no pixels or a size that is not positive (%dx%d)", width, height);
        return false;
    }
    // Copies the caller's buffer, which must hold width * height * 4 bytes. The cast comes first
    // so the product is worked out in size_t, not int.
    return updateWithRGBA(std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4), width, height,
                          alpha);
}

bool Texture2D::updateWithRGBA(std::vector<uint8_t>&& rgba, int width, int height, Alpha alpha) {
    if (!takePixels(std::move(rgba), width, height)) return false;
    // Needed before both steps below: premultiplying is skipped for an opaque picture, and so is
    // the search for insides.
    opaque_ = allOpaque(pixels_.data(), pixels_.size());
    if (alpha == Alpha::Straight && !opaque_) premultiply(pixels_);
    findOpaqueInsides();
    return true;
}

void Texture2D::findOpaqueInsides() {
    opaqueInsides_.clear();
    if (!opaque_ && isSearched()) opaqueInsides_ = OpaqueInsideFinder::find(pixels_.data(), width_, height_);
}

// On failure nothing is moved or changed, so the texture keeps its old picture. A longer buffer is
// cut to size: 2x2 pixels given as 20 bytes keep the first 16.
bool Texture2D::takePixels(std::vector<uint8_t>&& rgba, int width, int height) {
    const size_t bytes = static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4;
    if (bytes == 0 || rgba.size() < bytes) {
        log("Texture2D: no pixels or a size that is not positive (%dx%d)", width, height);
        return false;
    }
    pixels_ = std::move(rgba);
    pixels_.resize(bytes);
    width_ = width;
    height_ = height;
    // The old handle stays, so deviceHandle() can update that texture in place.
    uploaded_ = false;
    return true;
}

TextureHandle Texture2D::deviceHandle(RenderDevice* device) {
    if (!device) return 0;
    // The address alone is not enough, as a new device may be created where an old one was; the
    // install count tells them apart.
    const bool sameDevice = handle_ && device_ == device && generation_ == Backend<RenderDevice>::installCount();
    if (sameDevice && uploaded_) return handle_;
    if (!hasPixels()) {
        releaseDeviceTexture();
        return 0;
    }
    // Worked out after hasPixels(), because a reload sets opaque_ afresh.
    const bool wantsRgb565 = storage_ == Storage::Rgb565WhenOpaque && opaque_;
    if (sameDevice && !rgb565_ && !wantsRgb565) {
        // In place only when the texture is RGBA8 and stays so. If it fails, the pixels are kept
        // and the next call tries again.
        uploaded_ = device->updateTexture(handle_, width_, height_, pixels_.data());
    } else if (wantsRgb565 && uploadAsRgb565(device)) {
        uploaded_ = true;
    } else {
        releaseDeviceTexture();
        handle_ = device->createTexture(width_, height_, pixels_.data());
        device_ = device;
        generation_ = Backend<RenderDevice>::installCount();
        uploaded_ = handle_ != 0;
        rgb565_ = false;
    }
    // The device has its own copy now; ours would only double the picture's memory.
    if (uploaded_) std::vector<uint8_t>().swap(pixels_);
    return handle_;
}

bool Texture2D::uploadAsRgb565(RenderDevice* device) {
    // The old texture goes first, so the two never take device memory together.
    releaseDeviceTexture();
    const TextureHandle handle = device->createRgb565Texture(width_, height_);
    if (!handle) return false;
    std::vector<uint16_t> band;
    bool ok = true;
    // Height 150 goes up as bands of 64, 64 and 22 rows. The first failure stops the loop, and the
    // half-filled texture is destroyed before the caller falls back to RGBA8.
    for (int y = 0; ok && y < height_; y += kRgb565BandRows) {
        const int rows = std::min(kRgb565BandRows, height_ - y);
        toRgb565(pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4,
                 static_cast<size_t>(width_) * static_cast<size_t>(rows), band);
        ok = device->updateRgb565Rows(handle, y, rows, width_, band.data());
    }
    if (!ok) {
        device->destroyTexture(handle);
        return false;
    }
    handle_ = handle;
    device_ = device;
    generation_ = Backend<RenderDevice>::installCount();
    rgb565_ = true;
    return true;
}

// May run the reloader, which has to give straight alpha at the size the texture already has;
// updateWithRGBA() then replaces the pixels and marks them as not uploaded.
bool Texture2D::hasPixels() {
    if (!pixels_.empty()) return true;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (reloader_ && reloader_(rgba, width, height) && width == width_ && height == height_ &&
        updateWithRGBA(std::move(rgba), width, height, Alpha::Straight))
        return true;
    // Logged once, not at every draw that finds no pixels.
    if (!reloadFailed_) log("Texture2D: the %dx%d picture is no longer in memory for a new device", width_, height_);
    reloadFailed_ = true;
    return false;
}

void Texture2D::releaseDeviceTexture() {
    // A handle from a device that has since gone (or been replaced) is simply forgotten.
    if (handle_ && device_ == Backend<RenderDevice>::get() && generation_ == Backend<RenderDevice>::installCount())
        device_->destroyTexture(handle_);
    // Cleared in either case, so calling this again does nothing.
    handle_ = 0;
    device_ = nullptr;
    uploaded_ = false;
    rgb565_ = false;
}

Texture2D::~Texture2D() { releaseDeviceTexture(); }

}  // namespace bb
