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

// Only these answers say the file itself is bad; everything else (busy, locked, I/O error, full
// disk, cannot open, no permission, read-only) is a fault of the moment around a file that may
// well hold the player's progress.
bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A damaged file can still open; quick_check reads every page and answers "ok" or the damage.
// Returns SQLITE_OK, or the error that stopped the check; `damaged` when the check itself
// answered with damage.
int quickCheck(sqlite3* db, bool& damaged) {
    damaged = false;
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            damaged = columnText(check, 0) != "ok";
            code = damaged ? SQLITE_CORRUPT : SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    return code;
}

}  // namespace

SqliteSettingsStore::~SqliteSettingsStore() { close(); }

bool SqliteSettingsStore::open(const std::string& path) {
    close();
    movedAside_.clear();
    std::string reason;
    const int code = tryOpen(path, reason);
    if (code == SQLITE_OK) return opened();
    close();
    if (!isDamage(code)) {
        log("SettingsStore: cannot use %s now (%s); it is left as it is, settings are kept in memory for "
            "this run and the file is tried again at the next start",
            path.c_str(), reason.c_str());
        return false;
    }
    if (!exists(path) || !moveAside(path)) {
        log("SettingsStore: cannot open %s (%s)", path.c_str(), reason.c_str());
        return false;
    }
    log("SettingsStore: %s was unusable (%s); kept as %s, starting fresh", path.c_str(), reason.c_str(),
            movedAside_.c_str());
    if (tryOpen(path, reason) == SQLITE_OK) return opened();
    log("SettingsStore: cannot create %s (%s)", path.c_str(), reason.c_str());
    close();
    return false;
}

bool SqliteSettingsStore::opened() {
    // From here on a held file answers at once: a write during play must not stall a frame.
    setBusyWait(0);
    writesFailing_ = false;
    return true;
}

void SqliteSettingsStore::setBusyWait(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

int SqliteSettingsStore::tryOpen(const std::string& path, std::string& reason) {
    auto fail = [&](int code, const char* fallback) {
        const int current = db_ ? sqlite3_extended_errcode(db_) : SQLITE_OK;
        if (code == SQLITE_ERROR && current != SQLITE_OK) code = current;   // the step's own cause
        reason = current != SQLITE_OK ? sqlite3_errmsg(db_) : fallback;
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    };
    const bool fresh = !exists(path);
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return fail(code, "cannot open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyWaitMs);
    bool damaged = false;
    code = quickCheck(db_, damaged);
    if (damaged) {
        reason = "failed its integrity check";
        return code;
    }
    if (code != SQLITE_OK) return fail(code, "cannot be read");
    // The table comes first, in the file's own journal mode: a new file is then made with its
    // table in one transaction, so a crash never leaves a store without one. A fresh file has
    // nothing to lose yet, so it is made without a sync (seven fdatasync calls fewer at the
    // first start, tens of milliseconds on a phone's flash); from then on every write has
    // normal sync (per connection, it holds for both journal modes).
    execute(db_, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL");
    code = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code, "cannot create the table");
    // We chose a write-ahead log with normal sync over a rollback journal with full sync:
    // a commit costs ~20 us instead of 1.5-5 ms of fsync on the main thread, a crash of the
    // game still keeps every committed write, and only a power cut can drop the last few
    // (never corrupting the file). flush() and close() fold the log back into the file.
    // The journal mode is checked: a file whose log cannot be made (a full disk, a read-only
    // folder) must not look usable and then fail every write.
    code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code, "cannot start its log");
    if (fresh) execute(db_, "PRAGMA synchronous=NORMAL");
    code = sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, &select_, nullptr);
    if (code != SQLITE_OK) return fail(code, "cannot prepare reading");
    code = sqlite3_prepare_v2(db_,
                              "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              -1, &upsert_, nullptr);
    if (code != SQLITE_OK) return fail(code, "cannot prepare writing");
    return SQLITE_OK;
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
    // One line per spell of failures: the store retries a refused write every few seconds.
    if (!ok && !writesFailing_) log("SettingsStore: writing '%s' failed (%s)", key.c_str(), sqlite3_errmsg(db_));
    writesFailing_ = !ok;
    sqlite3_reset(upsert_);
    return ok;
}

bool SqliteSettingsStore::flush() {
    // Writes are committed as they happen; flushing makes them durable in the main file.
    return db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace bb
