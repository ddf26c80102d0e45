#include "engine/resources/PngWriter.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace bb {
namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void onError(png_structp png, png_const_charp message) {
    log("savePng: %s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The whole file into `png`; false when libpng gave up (it said why).
bool encode(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png) {
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        log("savePng: out of memory");
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));   // outside the jump: freed after it
    const size_t stride = static_cast<size_t>(width) * 4;
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(rgba + stride * y);
    volatile bool ok = false;   // read after a longjmp
    if (setjmp(png_jmpbuf(writer)) == 0) {
        png_set_write_fn(writer, &png, appendToVector, flushNothing);
        png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(writer, info);
        png_write_image(writer, rows.data());
        png_write_end(writer, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&writer, &info);
    return ok && !png.empty();
}

}  // namespace

bool savePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        log("savePng: nothing to write to %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> png;
    if (!encode(width, height, rgba, png)) {
        log("savePng: cannot encode %s", path.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(png, path);
}

}  // namespace bb
