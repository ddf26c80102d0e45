// Hostile promotion catalogues (the packaged "diffusex/diffusex.json" or a downloaded
// "morphbot.json"), read by the promotion module's own parser into its entries.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "framework/diffuse/KAVODiffuse.h"

namespace {

KAVODiffuse* catalogue() {
    static KAVODiffuse* diffuse = [] {
        bb::setLogSink([](const std::string&) {});
        // Cached pictures are looked up in the writable folder: an empty one of our own.
        const std::string dir = (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                                "/fuzz-catalogue-" + std::to_string(::getpid()) + "/";
        bb::FileUtils::getInstance()->createDirectory(dir);
        bb::FileUtils::getInstance()->setWritablePath(dir);
        return KAVODiffuse::getInstance();
    }();
    return diffuse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    catalogue()->parseJson(std::string(reinterpret_cast<const char*>(data), size));
    catalogue()->getDiffuseData();
    bb::AutoreleasePool::getInstance()->clear();   // what the end of a frame does in the game
    return 0;
}
