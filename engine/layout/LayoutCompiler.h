#pragma once
// A layout source (XML text) to the bytes of its runtime file (.csb), as the content pipeline
// builds it: checked by LayoutSourceParser, written by LayoutBinary. The build's compiler and
// the live reload of a window run share it, so both accept and refuse the same sources.
#include <cstdint>
#include <string>
#include <vector>

namespace bb {

class LayoutCompiler {
public:
    // True and `bytes` filled when the source is valid; false with "line N: what" otherwise.
    static bool compile(const std::string& sourceText, std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace bb
