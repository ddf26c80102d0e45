// Hostile layout sources: the parser must reject or accept without crashing, and whatever it
// accepts must compile to a .csb that the game's reader accepts (nothing the compiler lets
// through may be refused at run time).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/layout/LayoutBinary.h"
#include "engine/layout/LayoutSourceParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bb::LayoutDocument document;
    std::string error;
    if (!bb::LayoutSourceParser::parse(text, document, error)) return 0;
    const std::vector<uint8_t> compiled = bb::LayoutBinary::write(document);
    bb::LayoutDocument read;
    if (!bb::LayoutBinary::read(compiled.data(), compiled.size(), read, error)) std::abort();
    return 0;
}
