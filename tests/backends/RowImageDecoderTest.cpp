// The desktop's picture decoder (libpng and libjpeg rows): every PNG colour type and depth ends
// as the same straight-alpha RGBA, in bands that cover the picture once, top to bottom.
#include "engine/resources/codec/RowImageDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"

using namespace bb;

namespace {

// The test picture, 37 x 70 (more than two bands, a width that is no multiple of anything):
// opaque red on the left, half-transparent blue on the right.
constexpr int kWidth = 37, kHeight = 70;

std::vector<uint8_t> expectedRgba(bool withAlpha, bool grey) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            const bool left = x < kWidth / 2;
            const uint8_t r = grey ? (left ? 200 : 60) : (left ? 255 : 0), b = grey ? r : (left ? 0 : 255);
            p[0] = r, p[1] = grey ? r : 0, p[2] = b, p[3] = withAlpha && !left ? 128 : 255;
        }
    return rgba;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The expected picture written as a PNG of `colourType` and `depth`; a palette picture gets
// its transparency from a tRNS chunk.
std::vector<uint8_t> writePng(int colourType, int depth, bool interlaced, bool withAlpha) {
    const bool grey = !(colourType & PNG_COLOR_MASK_COLOR);
    const std::vector<uint8_t> rgba = expectedRgba(withAlpha, grey);
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, appendBytes, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
        png_byte alpha[2] = {255, 128};
        png_set_PLTE(png, info, palette, 2);
        if (withAlpha) png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    if (depth < 8) png_set_packing(png);   // the rows below hold one index a byte
    if (depth == 16) png_set_swap(png);   // the rows below are little-endian 16-bit samples
    const int channels = png_get_channels(png, info);
    const size_t sampleBytes = depth == 16 ? 2 : 1;
    std::vector<uint8_t> row(static_cast<size_t>(kWidth) * static_cast<size_t>(channels) * sampleBytes);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
                uint8_t samples[4] = {p[0], p[1], p[2], p[3]};
                if (colourType == PNG_COLOR_TYPE_PALETTE) samples[0] = x < kWidth / 2 ? 0 : 1;
                if (grey) samples[1] = p[3];   // grey + alpha
                for (int c = 0; c < channels; ++c) {
                    const size_t at = (static_cast<size_t>(x) * static_cast<size_t>(channels) + static_cast<size_t>(c)) * sampleBytes;
                    row[at] = samples[c];
                    if (depth == 16) row[at + 1] = samples[c];   // v * 257: strips back to v
                }
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Checks the bands: in order, whole rows, each row once.
class BandRecorder : public ImageBandSink {
public:
    bool begin(int width, int height) override {
        width_ = width;
        rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        return true;
    }
    void band(int firstRow, int rows, const uint8_t* pixels) override {
        EXPECT_EQ(firstRow, nextRow);
        nextRow = firstRow + rows;
        ++bands;
        const size_t stride = static_cast<size_t>(width_) * 4;
        std::copy(pixels, pixels + stride * static_cast<size_t>(rows), rgba.begin() + static_cast<long>(stride * static_cast<size_t>(firstRow)));
    }
    std::vector<uint8_t> rgba;
    int nextRow = 0;
    int bands = 0;

private:
    int width_ = 0;
};

}  // namespace

TEST(RowImageDecoderTest, EveryPngColourTypeDecodesToTheSameStraightRgba) {
    const struct {
        const char* what;
        int colourType, depth;
        bool interlaced, alpha;
    } cases[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false, true},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false, true},
        {"palette with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette, 1 bit, opaque", PNG_COLOR_TYPE_PALETTE, 1, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey + alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, true},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> png = writePng(c.colourType, c.depth, c.interlaced, c.alpha);
        BandRecorder bands;
        ASSERT_TRUE(RowImageDecoder::shared()->decodeInBands(png.data(), png.size(), bands));
        EXPECT_EQ(bands.nextRow, kHeight);
        EXPECT_GE(bands.bands, 2);
        const std::vector<uint8_t> expected = expectedRgba(c.alpha, !(c.colourType & PNG_COLOR_MASK_COLOR));
        EXPECT_TRUE(bands.rgba == expected);
        const DecodedImage whole = RowImageDecoder::shared()->decode(png.data(), png.size());
        EXPECT_EQ(whole.width, kWidth);
        EXPECT_TRUE(whole.rgba == expected);
    }
}

// A cut or broken file is refused with a log line, never drawn half and called a picture.
TEST(RowImageDecoderTest, BrokenFilesAreRefused) {
    const std::vector<uint8_t> png = writePng(PNG_COLOR_TYPE_RGBA, 8, false, true);
    const std::vector<uint8_t> jpeg =
        FileUtils::getInstance()->getDataFromFile(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources/res/background.jpg");
    ASSERT_FALSE(jpeg.empty());
    std::vector<uint8_t> badPixels = png;
    badPixels[badPixels.size() - 30] ^= 0x5A;   // inside the compressed rows: a checksum or inflate error
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PNG with damaged rows", badPixels},
        {"JPEG header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 700)},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RowImageDecoder::shared()->decode(c.bytes.data(), c.bytes.size()).empty());
    }
    EXPECT_FALSE(RowImageDecoder::shared()->decode(jpeg.data(), jpeg.size()).empty());
}
