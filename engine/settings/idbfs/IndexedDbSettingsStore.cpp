/*
 * Forwards to the SQLite store and asks the page to copy the folder out after accepted writes,
 * flushes and closes.
 */
#include "engine/settings/idbfs/IndexedDbSettingsStore.h"

#include <emscripten.h>

namespace bb {
namespace {

void saveToIndexedDb() {
    EM_ASM({
        if (Module.boltbrawlSaveData) Module.boltbrawlSaveData();
    });
}

}  // namespace

bool IndexedDbSettingsStore::open(const std::string& path) { return file_.open(path); }

void IndexedDbSettingsStore::close() {
    // Closed before the copy is requested, so the request follows the last change to the file.
    file_.close();
    saveToIndexedDb();
}

bool IndexedDbSettingsStore::write(const std::string& key, const SettingValue& value) {
    if (!file_.write(key, value)) return false;
    saveToIndexedDb();
    return true;
}

bool IndexedDbSettingsStore::flush() {
    const bool flushed = file_.flush();
    saveToIndexedDb();
    return flushed;
}

}  // namespace bb
