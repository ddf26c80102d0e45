/*
 * Encodes RGBA8 rows as a PNG in memory through libpng and passes the bytes to FileUtils only
 * after the encoding has succeeded, so a failed encode writes no file. Both public functions wrap
 * their pixels in a band source; save refuses an empty size, then encode pulls the bands from top
 * to bottom. A libpng error jumps back into encode, which still destroys the writer and returns
 * false.
 */
#include "engine/resources/PngWriter.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace bb {
namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

constexpr int kBandRows = 32;

// Where rows firstRow .. firstRow + rows - 1 of the picture are (top to bottom), or null when
// they cannot be had.
using BandSource = std::function<const uint8_t*(int firstRow, int rows)>;

void onError(png_structp png, png_const_charp message) {
    log("savePng: %s", message);
    // libpng requires that an error handler does not return; this lands at the setjmp in encode
    // with a nonzero value.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The whole file into `png`; false when libpng gave up (it said why) or a band could not be had.
bool encode(int width, int height, const BandSource& band, std::vector<uint8_t>& png) {
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        log("savePng: out of memory");
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    volatile bool ok = false;   // read after a longjmp
    if (setjmp(png_jmpbuf(writer)) == 0) {
        png_set_write_fn(writer, &png, appendToVector, flushNothing);
        png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(writer, info);
        for (int first = 0; first < height; first += kBandRows) {
            // The last band may be shorter: a height of 70 gives bands of 32, 32 and 6 rows.
            const int rows = std::min(kBandRows, height - first);
            const uint8_t* pixels = band(first, rows);
            // Does not return: onError logs the message and jumps out of the loop, so ok stays
            // false.
            if (!pixels) png_error(writer, "a band of rows could not be had");
            for (int y = 0; y < rows; ++y) png_write_row(writer, pixels + stride * static_cast<size_t>(y));
        }
        png_write_end(writer, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&writer, &info);
    return ok && !png.empty();
}

bool save(const std::string& path, int width, int height, const BandSource& band) {
    if (width <= 0 || height <= 0) {
        log("savePng: nothing to write to %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> png;
    if (!encode(width, height, band, png)) {
        log("savePng: cannot encode %s", path.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(png, path);
}

}  // namespace

bool savePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    const size_t stride = static_cast<size_t>(width) * 4;
    // A null picture is passed on as width 0, which save refuses before this source is ever
    // called. The row count is ignored because the whole picture lies in one block.
    return save(path, rgba ? width : 0, height,
                [rgba, stride](int firstRow, int) { return rgba + stride * static_cast<size_t>(firstRow); });
}

bool savePngInBands(const std::string& path, int width, int height, const PngBandReader& readBand) {
    // One buffer serves every band, each overwriting the last. It is sized before save checks the
    // width, so a negative width is clamped to 0 here rather than becoming a huge size_t.
    std::vector<uint8_t> band(static_cast<size_t>(std::max(width, 0)) * 4 * kBandRows);
    return save(path, width, height, [&](int firstRow, int rows) -> const uint8_t* {
        return readBand(firstRow, rows, band.data()) ? band.data() : nullptr;
    });
}

}  // namespace bb
