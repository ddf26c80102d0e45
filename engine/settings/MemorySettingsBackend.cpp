/*
 * Looks settings up in an in-memory map; a missing key returns false and leaves the caller's value
 * as it was.
 */
#include "engine/settings/MemorySettingsBackend.h"

namespace bb {

bool MemorySettingsBackend::read(const std::string& key, SettingValue& out) {
    auto found = values_.find(key);
    if (found == values_.end()) return false;
    out = found->second;
    return true;
}

bool MemorySettingsBackend::write(const std::string& key, const SettingValue& value) {
    values_[key] = value;
    return true;
}

}  // namespace bb
