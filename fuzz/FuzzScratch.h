#pragma once
// What the fuzz targets that read through files share: a quiet log and a scratch folder of
// their own (in memory where /dev/shm is writable), made once per process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace fuzz {

// The folder, with a trailing "/"; the first call silences the log and creates it.
inline const std::string& scratchFolder(const char* target) {
    static const std::string folder = [target] {
        bb::setLogSink([](const std::string&) {});
        const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        const std::string dir = std::string(shm) + "/fuzz-" + target + "-" + std::to_string(::getpid()) + "/";
        bb::FileUtils::getInstance()->createDirectory(dir);
        return dir;
    }();
    return folder;
}

// Writes the input as `name` in the scratch folder; false when it cannot (then skip the input).
inline bool writeScratch(const char* target, const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder(target) + name;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) bb::FileUtils::getInstance()->createDirectory(scratchFolder(target) + name.substr(0, slash));
    return bb::FileUtils::getInstance()->writeDataToFile(data, size, path);
}

}  // namespace fuzz
