/*
 * Rectangle arithmetic in whole pixels: clipping to a picture, a containment test, a text key and
 * a row-by-row copy.
 */
#include "engine/resources/PicturePart.h"

#include <algorithm>
#include <cstring>

namespace bb {

PicturePart PicturePart::within(int pictureWidth, int pictureHeight) const {
    PicturePart part;
    part.x = std::clamp(x, 0, pictureWidth);
    part.y = std::clamp(y, 0, pictureHeight);
    // The far edge is clamped before subtracting, so a cut left side also shortens the width: x
    // -10, width 50 in a picture 30 wide gives x 0, width 30.
    part.width = std::clamp(x + width, 0, pictureWidth) - part.x;
    part.height = std::clamp(y + height, 0, pictureHeight) - part.y;
    return part;
}

bool PicturePart::liesWithin(int pictureWidth, int pictureHeight) const {
    return x >= 0 && y >= 0 && x + width <= pictureWidth && y + height <= pictureHeight;
}

std::string PicturePart::name() const {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
}

std::vector<uint8_t> PicturePart::cutFrom(const std::vector<uint8_t>& rgba, int pictureWidth) const {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out(row * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        // Nothing is clamped here, so the part must lie within the picture. With x 10, y 2 and a
        // picture 100 wide, the first row starts at byte (2 * 100 + 10) * 4 = 840.
        const size_t from = (static_cast<size_t>(y + r) * static_cast<size_t>(pictureWidth) + static_cast<size_t>(x)) * 4;
        std::memcpy(out.data() + row * static_cast<size_t>(r), rgba.data() + from, row);
    }
    return out;
}

}  // namespace bb
