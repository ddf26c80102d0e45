#include "engine/resources/codec/PngRowReader.h"

#include "engine/core/Log.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace bb {
namespace {

constexpr int kBandRows = 32;

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at) png_error(png, "read past the end of the file");
    std::copy(reader->data + reader->at, reader->data + reader->at + length, out);
    reader->at += length;
}

void onError(png_structp png, png_const_charp message) {
    log("PngRowReader: %s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}   // a benign oddity (a bad gamma chunk) is not news

// Every colour type and depth to 8-bit RGBA, straight alpha as the file has it.
void requestRgba8(png_structp png, png_infop info) {
    const png_byte colour = png_get_color_type(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);   // no effect where there is alpha already
}

// The rows in bands; `passes` > 1 (interlaced) reads the whole picture before the first band.
// Called inside the setjmp scope: everything it allocates is freed by its vectors' owner.
void readRows(png_structp png, int width, int height, int passes, std::vector<uint8_t>& buffer, ImageBandSink& sink) {
    const size_t stride = static_cast<size_t>(width) * 4;
    if (passes > 1) {
        buffer.assign(stride * static_cast<size_t>(height), 0);
        std::vector<png_bytep> rows(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = buffer.data() + stride * static_cast<size_t>(y);
        png_read_image(png, rows.data());
        for (int y = 0; y < height; y += kBandRows)
            sink.band(y, std::min(kBandRows, height - y), buffer.data() + stride * static_cast<size_t>(y));
        return;
    }
    buffer.assign(stride * kBandRows, 0);
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        for (int r = 0; r < rows; ++r) png_read_row(png, buffer.data() + stride * static_cast<size_t>(r), nullptr);
        sink.band(y, rows, buffer.data());
    }
}

}  // namespace

bool decodePngInBands(const uint8_t* data, size_t size, int width, int height, ImageBandSink& sink) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("PngRowReader: out of memory");
        return false;
    }
    MemoryReader reader{data, size, 0};
    std::vector<uint8_t> buffer;   // outside the jump: its destructor must still run
    volatile bool ok = false;   // read after a longjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, readFromMemory);
        // The header was checked for size; libpng holds the file to the same bounds.
        png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
        png_read_info(png, info);
        if (static_cast<int>(png_get_image_width(png, info)) != width ||
            static_cast<int>(png_get_image_height(png, info)) != height) {
            log("PngRowReader: the picture is not the %dx%d its header says", width, height);
        } else {
            requestRgba8(png, info);
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
                log("PngRowReader: cannot read the picture as RGBA");
            } else if (sink.begin(width, height)) {
                readRows(png, width, height, passes, buffer, sink);
                ok = true;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace bb
