#pragma once

#include <cstdint>
#include <string>

namespace bb {

// One stored setting: its kind as written and its value.
struct SettingValue {
    enum class Type { Bool, Int, String };
    Type type = Type::Int;
    int64_t number = 0;   // Bool (0 or 1) and Int
    std::string text;     // String

    static SettingValue ofBool(bool on) { return {Type::Bool, on ? 1 : 0, {}}; }
    static SettingValue ofInt(int64_t value) { return {Type::Int, value, {}}; }
    static SettingValue ofString(std::string value) { return {Type::String, 0, std::move(value)}; }
};

// Where SettingsStore keeps its values. Backends: SqliteSettingsStore (settings/sqlite, the
// product), MemorySettingsBackend (nothing persisted; core tests and the fallback when the
// file cannot be used at all).
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual bool open(const std::string& path) = 0;   // false (with one log line saying why): nothing usable at that path
    virtual void close() = 0;
    virtual bool read(const std::string& key, SettingValue& out) = 0;  // false: no such key
    virtual bool write(const std::string& key, const SettingValue& value) = 0;  // durable on return
    virtual bool flush() = 0;
    // How long a write may wait for a file another program holds, in ms. The store asks for
    // none during play (a refused write is kept and retried) and for a while at close.
    virtual void setBusyWait(int milliseconds) { (void)milliseconds; }
};

}  // namespace bb
