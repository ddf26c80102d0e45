#pragma once

#include <map>

#include "engine/settings/SettingsBackend.h"

namespace bb {

// Settings kept in memory only: gone when the process ends. Not a backend to install: it is the
// store's own fallback when no backend is installed or the installed one cannot open its file.
//
// Implements: every SettingsBackend operation. Does not implement: persistence of any kind.
class MemorySettingsBackend : public SettingsBackend {
public:
    bool open(const std::string&) override { return true; }
    void close() override { values_.clear(); }
    bool read(const std::string& key, SettingValue& out) override;
    bool write(const std::string& key, const SettingValue& value) override;
    bool flush() override { return true; }

private:
    std::map<std::string, SettingValue> values_;
};

}  // namespace bb
