#include "engine/settings/sqlite/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace bb {
namespace {

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

const char* typeName(SettingValue::Type type) {
    switch (type) {
        case SettingValue::Type::Bool: return "bool";
        case SettingValue::Type::Int: return "int";
        case SettingValue::Type::String: return "string";
    }
    return "string";
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return "";
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A damaged file can still open; quick_check reads every page and answers "ok" or the damage.
bool passesQuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    const bool ok = sqlite3_step(check) == SQLITE_ROW && columnText(check, 0) == "ok";
    sqlite3_finalize(check);
    return ok;
}

}  // namespace

SqliteSettingsStore::~SqliteSettingsStore() { close(); }

bool SqliteSettingsStore::open(const std::string& path) {
    close();
    movedAside_.clear();
    std::string reason;
    if (tryOpen(path, reason)) return true;
    close();
    if (!exists(path) || !moveAside(path)) {
        log("SettingsStore: cannot open %s (%s)", path.c_str(), reason.c_str());
        return false;
    }
    log("SettingsStore: %s was unusable (%s); kept as %s, starting fresh", path.c_str(), reason.c_str(),
            movedAside_.c_str());
    if (tryOpen(path, reason)) return true;
    log("SettingsStore: cannot create %s (%s)", path.c_str(), reason.c_str());
    close();
    return false;
}

bool SqliteSettingsStore::tryOpen(const std::string& path, std::string& reason) {
    auto fail = [&](const char* fallback) {
        reason = db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : fallback;
        return false;
    };
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("cannot open");
    sqlite3_busy_timeout(db_, 2000);  // a player's sqlite3 shell may hold the file briefly
    if (!passesQuickCheck(db_)) return fail("failed its integrity check");
    // We chose a write-ahead log with normal sync over a rollback journal with full sync:
    // a commit costs ~20 us instead of 1.5-5 ms of fsync on the main thread, a crash of the
    // game still keeps every committed write, and only a power cut can drop the last few
    // (never corrupting the file). flush() and close() fold the log back into the file.
    execute(db_, "PRAGMA journal_mode=WAL");
    execute(db_, "PRAGMA synchronous=NORMAL");
    if (!execute(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"))
        return fail("cannot create the table");
    if (sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK)
        return fail("cannot prepare reading");
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK)
        return fail("cannot prepare writing");
    return true;
}

bool SqliteSettingsStore::moveAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".corrupt-" + stamp;
    for (int n = 2; exists(target); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return false;
    // A journal left beside the bad file belongs to it, not to the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (exists(path + suffix)) std::rename((path + suffix).c_str(), (target + suffix).c_str());
    movedAside_ = target;
    return true;
}

void SqliteSettingsStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteSettingsStore::read(const std::string& key, SettingValue& out) {
    if (!select_) return false;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(select_);
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE) log("SettingsStore: reading '%s' failed (%s)", key.c_str(), sqlite3_errmsg(db_));
        sqlite3_reset(select_);
        return false;
    }
    const std::string type = columnText(select_, 0);
    if (type == "bool" || type == "int") {
        out.type = type == "bool" ? SettingValue::Type::Bool : SettingValue::Type::Int;
        out.number = sqlite3_column_int64(select_, 1);
        out.text.clear();
    } else {
        out.type = SettingValue::Type::String;
        out.number = 0;
        out.text = columnText(select_, 1);
    }
    sqlite3_reset(select_);
    return true;
}

bool SqliteSettingsStore::write(const std::string& key, const SettingValue& value) {
    if (!upsert_) return false;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, typeName(value.type), -1, SQLITE_STATIC);
    if (value.type == SettingValue::Type::String)
        sqlite3_bind_text(upsert_, 3, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(upsert_, 3, value.number);
    // Outside an explicit transaction each statement commits (and syncs) on its own.
    const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!ok) log("SettingsStore: writing '%s' failed (%s)", key.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    return ok;
}

bool SqliteSettingsStore::flush() {
    // Writes are committed as they happen; flushing makes them durable in the main file.
    return db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace bb
