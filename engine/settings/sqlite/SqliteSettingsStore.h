#pragma once

#include <string>

#include "engine/settings/SettingsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

// Settings in one SQLite file (layout in docs/settings.md):
//   CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// type is 'bool', 'int' or 'string'; value is an INTEGER for the first two, TEXT otherwise.
//
// Each write is its own transaction, committed before write() returns, so a crash of the game
// loses at most the write in progress. The file runs in write-ahead-log mode (a
// "settings.sqlite-wal" and "-shm" beside it while the game runs; folded back on flush and
// close). Keys and values are bound to prepared statements, never pasted
// into SQL. A file that SQLite calls not a database or corrupt, or that fails its integrity
// check, is renamed to "<path>.corrupt-<YYYYmmdd-HHMMSS>" (kept for inspection) and a fresh file
// started. Any other failure (busy or locked by another program, I/O error, full disk, cannot
// open, no permission, read-only) leaves the file untouched: open() fails with one log line,
// the store runs on memory for that run and the file is tried again at the next start.
//
// Implements: every SettingsBackend operation, durable on return.
// A busy file is waited for up to 2 s while opening; once open, a write finds a held file
// busy at once (setBusyWait(0)) unless the caller asks for patience, so no frame stalls: the
// SettingsStore keeps what was refused and retries it.
//
// Does not implement: sharing one file between processes beyond SQLite's own locking, schema
// migrations (there is one table), encryption.
class SqliteSettingsStore : public SettingsBackend {
public:
    SqliteSettingsStore() = default;
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    bool open(const std::string& path) override;
    void close() override;
    bool read(const std::string& key, SettingValue& out) override;
    bool write(const std::string& key, const SettingValue& value) override;
    bool flush() override;
    void setBusyWait(int milliseconds) override;

    static constexpr int kOpenBusyWaitMs = 2000;   // a player's sqlite3 shell may hold the file briefly

    const std::string& movedAsidePath() const { return movedAside_; }  // "" unless a bad file was set aside

private:
    int tryOpen(const std::string& path, std::string& reason);  // an SQLite result code; SQLITE_OK when usable
    bool moveAside(const std::string& path);
    bool opened();   // true, after setting up a freshly opened file for play

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string movedAside_;
    bool writesFailing_ = false;   // the last write failed: the next failure is not logged again
};

}  // namespace bb
