#include "engine/resources/codec/RowImageDecoder.h"

#include "engine/core/Log.h"
#include "engine/resources/PictureHeader.h"
#include "engine/resources/codec/JpegRowReader.h"
#include "engine/resources/codec/PngRowReader.h"

#include <cstring>
#include <string>

namespace bb {
namespace {

// Gathers the bands into one RGBA picture (the whole-picture form, for pixels kept in memory).
class WholePictureSink : public ImageBandSink {
public:
    explicit WholePictureSink(DecodedImage& image) : image_(image) {}
    bool begin(int width, int height) override {
        image_.width = width;
        image_.height = height;
        image_.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        return true;
    }
    void band(int firstRow, int rows, const uint8_t* rgba) override {
        const size_t stride = static_cast<size_t>(image_.width) * 4;
        std::memcpy(image_.rgba.data() + stride * static_cast<size_t>(firstRow), rgba, stride * static_cast<size_t>(rows));
    }

private:
    DecodedImage& image_;
};

}  // namespace

RowImageDecoder* RowImageDecoder::shared() {
    // Never destroyed: the picture worker may still be decoding a picture asked for ahead while
    // the process exits, and a decoder destroyed under it would be a pure virtual call.
    static RowImageDecoder* decoder = new RowImageDecoder();
    return decoder;
}

DecodedImage RowImageDecoder::decode(const uint8_t* data, size_t size) {
    DecodedImage image;
    WholePictureSink sink(image);
    if (!decodeInBands(data, size, sink)) return {};
    return image;
}

bool RowImageDecoder::decodeInBands(const uint8_t* data, size_t size, ImageBandSink& sink) {
    PictureHeader header;
    std::string why;
    if (!PictureHeader::readDecodable(data, size, header, why)) {
        log("RowImageDecoder: %s", why.c_str());
        return false;
    }
    return header.format == PictureHeader::Format::Png
               ? decodePngInBands(data, size, header.width, header.height, sink)
               : decodeJpegInBands(data, size, header.width, header.height, sink);
}

}  // namespace bb
