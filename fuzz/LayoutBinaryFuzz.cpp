// Hostile .csb bytes: the reader must reject or accept without reading out of bounds, and what
// it accepts must write back to bytes that read as the same document (a stable round trip).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/layout/LayoutBinary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bb::LayoutDocument document;
    std::string error;
    if (!bb::LayoutBinary::read(data, size, document, error)) return 0;
    const std::vector<uint8_t> written = bb::LayoutBinary::write(document);
    bb::LayoutDocument again;
    if (!bb::LayoutBinary::read(written.data(), written.size(), again, error)) std::abort();   // writer made an unreadable file
    if (bb::LayoutBinary::write(again) != written) std::abort();                               // the round trip drifts
    return 0;
}
