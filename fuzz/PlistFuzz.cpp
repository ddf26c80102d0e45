// Hostile dictionary files: read as a map and as a vector, and what reads written out and read
// again; nothing may crash, overflow the stack or leak. (Text is not compared: XML drops some
// characters a string can hold, such as a whitespace-only string's spaces.)
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Plist.h"

namespace {
struct QuietLog {
    QuietLog() { bb::setLogSink([](const std::string&) {}); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* xml = reinterpret_cast<const char*>(data);
    const bb::ValueMap map = bb::Plist::parseMap(xml, size, "fuzz.plist");
    if (!map.empty()) {
        const std::string written = bb::Plist::toXml(map);
        bb::Plist::parseMap(written.data(), written.size(), "again.plist");
    }
    const bb::ValueVector vector = bb::Plist::parseVector(xml, size, "fuzz.plist");
    if (!vector.empty()) {
        const std::string written = bb::Plist::toXml(vector);
        bb::Plist::parseVector(written.data(), written.size(), "again.plist");
    }
    return 0;
}
