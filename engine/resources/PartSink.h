#pragma once

#include "engine/resources/ImageDecoder.h"
#include "engine/resources/PicturePart.h"

namespace bb {

// Keeps only the rows and columns of `part` as the decoder hands over bands, so a part of a
// large picture never needs the whole picture in memory (a 1760 x 1824 background is 12.8 MB).
// A part the picture does not hold whole stops the decoding (begin is false).
class PartSink : public ImageBandSink {
public:
    PartSink(const PicturePart& part, DecodedImage& out) : part_(part), out_(out) {}
    bool begin(int width, int height) override;
    void band(int firstRow, int rows, const uint8_t* rgba) override;

    // `part` of the picture in `bytes`, decoded band by band; empty when it cannot be had.
    static DecodedImage decode(ImageDecoder& decoder, const uint8_t* bytes, size_t size, const PicturePart& part);

private:
    PicturePart part_;
    DecodedImage& out_;
    int width_ = 0;
};

}  // namespace bb
