#pragma once
// Reads a layout source (the XML text authors write, docs/layout-format.md) into a
// LayoutDocument and checks it: unknown elements or attributes (typos), bad numbers,
// animations with a bad range, tracks whose target path or property does not exist, keys
// out of order. The first problem found is reported as "line N: what".
#include "engine/layout/LayoutDocument.h"

#include <string>

namespace bb {

class LayoutSourceParser {
public:
    // True and `out` filled when the text is a valid layout; false with `error` otherwise.
    static bool parse(const std::string& xmlText, LayoutDocument& out, std::string& error);
};

}  // namespace bb
