// Hostile `--config` files, read from a file as the launcher reads one.
#include <cstdint>
#include <string>

#include "framework/AppConfig.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::writeScratch("app_config", "config.plist", data, size)) return 0;
    AppConfig config;
    config.loadFromFile(fuzz::scratchFolder("app_config") + "config.plist");
    return 0;
}
