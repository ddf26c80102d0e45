/*
 * Parses the source into a local document and encodes it only when that succeeds, so a refused
 * source leaves the caller's bytes untouched.
 */
#include "engine/layout/LayoutCompiler.h"

#include "engine/layout/LayoutBinary.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutSourceParser.h"

namespace bb {

bool LayoutCompiler::compile(const std::string& sourceText, std::vector<uint8_t>& bytes, std::string& error) {
    LayoutDocument document;
    if (!LayoutSourceParser::parse(sourceText, document, error)) return false;
    bytes = LayoutBinary::write(document);
    return true;
}

}  // namespace bb
