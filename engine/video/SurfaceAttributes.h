#pragma once

namespace bb {

// Bits per channel and buffer of a drawing surface. Zero asks for nothing (the driver's
// choice). What a window really got can be less or more than what was asked for.
struct SurfaceAttributes {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0, stencil = 0;

    bool operator==(const SurfaceAttributes& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && depth == o.depth &&
               stencil == o.stencil;
    }
    bool operator!=(const SurfaceAttributes& o) const { return !(*this == o); }
};

}  // namespace bb
