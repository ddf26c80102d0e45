#pragma once

#include "engine/settings/SettingsBackend.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"

namespace bb {

// The browser page's settings: the same SQLite file as on the desktop, in the page's writable
// folder, which web/storage.js mounts from the browser's IndexedDB (emscripten's IDBFS) and
// loads before the game starts. The browser keeps the folder in memory; each committed write,
// flush and close asks the page to copy it back to IndexedDB (web/storage.js: one copy at a
// time, a request meanwhile makes one more), and the page does so itself when it is hidden.
// So progress survives closing the tab and reloading. Storage the browser refuses (private
// mode, quota) is said once on the console by the page, and the game runs on memory.
//
// Implements: every SettingsBackend operation through SqliteSettingsStore.
// Does not implement: knowing when the copy has reached IndexedDB (it is asynchronous); a tab
// closed within that moment after a write loses that write.
class IndexedDbSettingsStore : public SettingsBackend {
public:
    bool open(const std::string& path) override;
    void close() override;
    bool read(const std::string& key, SettingValue& out) override { return file_.read(key, out); }
    bool write(const std::string& key, const SettingValue& value) override;
    bool flush() override;
    void setBusyWait(int milliseconds) override { file_.setBusyWait(milliseconds); }

private:
    SqliteSettingsStore file_;
};

}  // namespace bb
