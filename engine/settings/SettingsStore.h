#pragma once

#include <string>

#include "engine/settings/MemorySettingsBackend.h"
#include "engine/settings/SettingsBackend.h"

namespace bb {

// The persistent key-value settings of the game (bool, int and string values).
//
// Opens "settings.sqlite" in the writable folder on first use, unless open() was called with
// another path first. Every set...() is stored before it returns; flush() exists for callers
// that want to say so explicitly. A missing key reads as the default passed. Reading a key as
// another type than it was written converts (bool <-> 0/1, a string of digits to its number,
// "true" to true), so nothing ever fails loudly.
//
// The backend is the one installed as Backend<SettingsBackend> (SQLite on the desktop;
// engine/core/Backend.h), opened and closed by the store. Without one, or when it cannot open
// its file, values live in memory with one log line.
class SettingsStore {
public:
    static SettingsStore* getInstance();
    static void destroyInstance();                        // closes the store (tests)

    static constexpr const char* kFileName = "settings.sqlite";

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    void flush();

    bool open(const std::string& path);  // false: fell back to memory
    void close();
    bool isOpen() const { return backend_ != nullptr; }
    bool isPersistent() const { return persistent_; }    // false when running on the memory fallback
    const std::string& getPath() const { return path_; }

private:
    SettingsStore() = default;
    SettingsBackend* backend();   // opens on first use
    bool lookup(const std::string& key, SettingValue& out);
    void store(const std::string& key, const SettingValue& value);

    SettingsBackend* backend_ = nullptr;   // the installed backend or memory_; null while closed
    MemorySettingsBackend memory_;
    std::string path_;
    bool persistent_ = false;
};

}  // namespace bb
