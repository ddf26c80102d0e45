/*
 * Cuts one rectangle out of a picture during decoding: begin sizes the output, then band copies
 * the rows that overlap the part.
 */
#include "engine/resources/PartSink.h"

#include <algorithm>
#include <cstring>

namespace bb {

bool PartSink::begin(int width, int height) {
    if (part_.x + part_.width > width || part_.y + part_.height > height) return false;
    width_ = width;
    out_.width = part_.width;
    out_.height = part_.height;
    out_.rgba.assign(static_cast<size_t>(part_.width) * static_cast<size_t>(part_.height) * 4, 0);
    return true;
}

void PartSink::band(int firstRow, int rows, const uint8_t* rgba) {
    const size_t stride = static_cast<size_t>(width_) * 4, partStride = static_cast<size_t>(part_.width) * 4;
    // For a part at y 100 with height 50, a band of rows 96 to 111 copies only rows 100 to 111,
    // its fifth row landing in output row 0.
    for (int y = std::max(firstRow, part_.y); y < std::min(firstRow + rows, part_.y + part_.height); ++y)
        std::memcpy(out_.rgba.data() + partStride * static_cast<size_t>(y - part_.y),
                    rgba + stride * static_cast<size_t>(y - firstRow) + static_cast<size_t>(part_.x) * 4, partStride);
}

DecodedImage PartSink::decode(ImageDecoder& decoder, const uint8_t* bytes, size_t size, const PicturePart& part) {
    DecodedImage image;
    PartSink sink(part, image);
    // A failure after begin would leave a partly filled buffer, hence the fresh empty image.
    if (size == 0 || !decoder.decodeInBands(bytes, size, sink)) return {};
    return image;
}

}  // namespace bb
