#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bb {

// The size a PNG or JPEG file claims in its header, read before a single pixel is decoded, so
// that a small file claiming tens of thousands of pixels square (a decompression bomb) is
// refused instead of costing gigabytes or tripping the decoder.
//
// Limits: no side longer than the device's largest texture (4096 until a render device reports
// its own), and no more than kMaxPixels pixels (4096 x 4096, 64 MiB of RGBA) in any case. The
// game's largest picture is a sheet of about 1320 x 1246.
struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;

    static constexpr int64_t kMaxPixels = int64_t(4096) * 4096;

    // False when the bytes are not a PNG or JPEG whose size can be found; a PNG must also have
    // every chunk inside the bytes, up to its IEND (a cut or lying file is no picture).
    static bool read(const uint8_t* data, size_t size, PictureHeader& out);

    // True when a picture of this size may be decoded; false with the reason otherwise.
    static bool fits(int width, int height, std::string& why);
    // read() and fits() as a decoder asks before its first pixel: false with the reason (no
    // bytes, not a PNG or JPEG, or too large) for its log line.
    static bool readDecodable(const uint8_t* data, size_t size, PictureHeader& out, std::string& why);

    static int maxSide();                        // the device's largest texture side
    static void setDeviceMaxSide(int pixels);    // render devices call this once they know it
};

}  // namespace bb
