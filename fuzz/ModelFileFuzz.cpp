// Hostile model files ("equipments/*.xml"), read the way the assembly scene reads them: from a
// file, through the file utilities and the model's own checks.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "assemble/AssembleConfig.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

std::string modelPath() {
    static const std::string path = [] {
        bb::setLogSink([](const std::string&) {});
        const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(shm) + "/fuzz-model-" + std::to_string(::getpid()) + ".xml";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = modelPath();
    if (!bb::FileUtils::getInstance()->writeDataToFile(data, size, path)) return 0;
    AssembleConfig config;
    if (config.init(path.c_str())) {
        while (config.hasMoreStep()) config.getNextStep();
    }
    return 0;
}
