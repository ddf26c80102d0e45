#pragma once
// The runtime layout file (.csb): a compact, versioned, little-endian encoding of a
// LayoutDocument (byte layout in docs/layout-format.md). Reading checks every length and
// index against the data, so a short or damaged file is rejected, never read past its end.
#include "engine/layout/LayoutDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bb {

class LayoutBinary {
public:
    static std::vector<uint8_t> write(const LayoutDocument& doc);
    // True and `out` filled when `data` is a valid layout file; false with `error` otherwise.
    static bool read(const uint8_t* data, size_t size, LayoutDocument& out, std::string& error);
};

}  // namespace bb
