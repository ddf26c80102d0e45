#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bb {

// A rectangle of a picture in whole pixels, top-left origin: the part of a large picture a
// screen shows (TextureCache::addImagePart).
struct PicturePart {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PicturePart within(int pictureWidth, int pictureHeight) const;   // cut to the picture
    bool liesWithin(int pictureWidth, int pictureHeight) const;      // no pixel outside it
    std::string name() const;                                       // "x,y,w,h", for cache keys
    // The part's pixels copied out of a whole RGBA8 picture `pictureWidth` pixels wide.
    std::vector<uint8_t> cutFrom(const std::vector<uint8_t>& rgba, int pictureWidth) const;
};

}  // namespace bb
