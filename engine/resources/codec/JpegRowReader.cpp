#include "engine/resources/codec/JpegRowReader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace bb {
namespace {

constexpr int kBandRows = 32;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool cut;   // the data ended before the picture: libjpeg would go on and draw the rest grey
};

void onError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    log("JpegRowReader: %s", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (a few bad bytes) are not news, but a file that ends before its last row is no
// picture: a cut download would otherwise show as one with a grey bottom.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<ErrorManager*>(info->err)->cut = true;
}

// CMYK as Adobe writes it (inverted) to RGB, in place, a row of RGBA-sized pixels.
void cmykToRgba(uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4;
        const unsigned k = p[3];
        p[0] = static_cast<uint8_t>(p[0] * k / 255);
        p[1] = static_cast<uint8_t>(p[1] * k / 255);
        p[2] = static_cast<uint8_t>(p[2] * k / 255);
        p[3] = 255;
    }
}

// The scanlines in bands; inside the setjmp scope of the caller.
void readRows(jpeg_decompress_struct& jpeg, bool cmyk, std::vector<uint8_t>& band, ImageBandSink& sink) {
    const int width = static_cast<int>(jpeg.output_width), height = static_cast<int>(jpeg.output_height);
    const size_t stride = static_cast<size_t>(width) * 4;
    band.assign(stride * kBandRows, 0);
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        for (int r = 0; r < rows;) {
            JSAMPROW row = band.data() + stride * static_cast<size_t>(r);
            const JDIMENSION got = jpeg_read_scanlines(&jpeg, &row, 1);
            if (got == 0) {   // a cut file: libjpeg has warned and gives no more rows
                std::fill(band.begin() + static_cast<long>(stride * static_cast<size_t>(r)), band.end(), 0);
                break;
            }
            if (cmyk) cmykToRgba(row, width);
            r += static_cast<int>(got);
        }
        sink.band(y, rows, band.data());
    }
}

}  // namespace

bool decodeJpegInBands(const uint8_t* data, size_t size, int width, int height, ImageBandSink& sink) {
    jpeg_decompress_struct jpeg{};
    ErrorManager errors{};
    jpeg.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    std::vector<uint8_t> band;   // outside the jump: its destructor must still run
    volatile bool ok = false;    // read after a longjmp
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&jpeg);
        jpeg_mem_src(&jpeg, data, static_cast<unsigned long>(size));
        jpeg_read_header(&jpeg, TRUE);
        const bool cmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
        jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
        jpeg_start_decompress(&jpeg);
        if (static_cast<int>(jpeg.output_width) != width || static_cast<int>(jpeg.output_height) != height ||
            jpeg.output_components != 4) {
            log("JpegRowReader: the picture is not the %dx%d its header says", width, height);
        } else if (sink.begin(width, height)) {
            readRows(jpeg, cmyk, band, sink);
            ok = !errors.cut;
            if (errors.cut) log("JpegRowReader: the file ends before the picture does");
        }
    }
    jpeg_destroy_decompress(&jpeg);
    return ok;
}

}  // namespace bb
