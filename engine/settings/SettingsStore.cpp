#include "engine/settings/SettingsStore.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace bb {
namespace {

SettingsStore* g_instance = nullptr;

bool parseInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = value;
    return true;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    if (!g_instance) g_instance = new SettingsStore();
    return g_instance;
}

void SettingsStore::destroyInstance() {
    if (g_instance) g_instance->close();
    delete g_instance;
    g_instance = nullptr;
}

bool SettingsStore::open(const std::string& path) {
    close();
    path_ = path;
    if (SettingsBackend* installed = Backend<SettingsBackend>::get()) {
        if (installed->open(path)) {
            backend_ = installed;
            persistent_ = true;
            return true;
        }
        // The backend has logged why; the game goes on with the settings in memory.
    }
    backend_ = &memory_;
    backend_->open(path);
    persistent_ = false;
    return false;
}

void SettingsStore::close() {
    if (backend_) backend_->close();
    backend_ = nullptr;
    persistent_ = false;
}

SettingsBackend* SettingsStore::backend() {
    if (!backend_) open(FileUtils::getInstance()->getWritablePath() + kFileName);
    return backend_;
}

bool SettingsStore::lookup(const std::string& key, SettingValue& out) { return backend()->read(key, out); }

void SettingsStore::store(const std::string& key, const SettingValue& value) {
    if (!backend()->write(key, value)) log("SettingsStore: could not store '%s'", key.c_str());
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    SettingValue value;
    if (!lookup(key, value)) return defaultValue;
    if (value.type != SettingValue::Type::String) return value.number != 0;
    int64_t number = 0;
    if (parseInteger(value.text, number)) return number != 0;
    return value.text == "true";
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { store(key, SettingValue::ofBool(value)); }

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    SettingValue value;
    if (!lookup(key, value)) return defaultValue;
    if (value.type != SettingValue::Type::String) return static_cast<int>(value.number);
    int64_t number = 0;
    return parseInteger(value.text, number) ? static_cast<int>(number) : 0;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) { store(key, SettingValue::ofInt(value)); }

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    SettingValue value;
    if (!lookup(key, value)) return defaultValue;
    switch (value.type) {
        case SettingValue::Type::String: return value.text;
        case SettingValue::Type::Bool: return value.number ? "true" : "false";
        case SettingValue::Type::Int: return std::to_string(value.number);
    }
    return defaultValue;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    store(key, SettingValue::ofString(value));
}

void SettingsStore::flush() {
    if (backend_ && !backend_->flush()) log("SettingsStore: flush failed for %s", path_.c_str());
}

}  // namespace bb
