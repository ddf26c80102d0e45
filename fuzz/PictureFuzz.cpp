// Hostile picture files: the header read first (the size a PNG or JPEG claims), and what fits
// decoded by the real decoder, whole and band by band, as textures and promotion pictures are.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/PictureHeader.h"
#include "engine/resources/codec/RowImageDecoder.h"

namespace {

// Checks that the bands come in order, inside the size announced.
class CheckedSink : public bb::ImageBandSink {
public:
    bool begin(int width, int height) override {
        width_ = width, height_ = height;
        return width > 0 && height > 0;
    }
    void band(int firstRow, int rows, const uint8_t* rgba) override {
        if (firstRow != next_ || rows <= 0 || firstRow + rows > height_ || !rgba) std::abort();
        volatile uint8_t last = rgba[static_cast<size_t>(rows) * static_cast<size_t>(width_) * 4 - 1];   // readable
        (void)last;
        next_ += rows;
    }

private:
    int width_ = 0, height_ = 0, next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        bb::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    bb::PictureHeader header;
    std::string why;
    if (!bb::PictureHeader::read(data, size, header) || !bb::PictureHeader::fits(header.width, header.height, why))
        return 0;
    // Beyond what a game picture is, decoding only costs time: the bomb check above is the rule.
    if (static_cast<int64_t>(header.width) * header.height > 2048 * 2048) return 0;
    bb::RowImageDecoder* decoder = bb::RowImageDecoder::shared();
    const bb::DecodedImage image = decoder->decode(data, size);
    if (!image.empty() && image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
    CheckedSink sink;
    decoder->decodeInBands(data, size, sink);
    return 0;
}
