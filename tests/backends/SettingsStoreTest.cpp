#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"
#include "tests/support/TempDir.h"

using bb::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::destroyInstance();
        bb::FileUtils::destroyInstance();
        bb::FileUtils::getInstance()->setWritablePath(dir.path());
    }
    void TearDown() override {
        SettingsStore::destroyInstance();
        bb::FileUtils::destroyInstance();
    }
    SettingsStore* reopen() {
        SettingsStore::destroyInstance();
        return SettingsStore::getInstance();
    }
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
        return found;
    }

    bb::SqliteSettingsStore sqlite;
    bb::ScopedBackend<bb::SettingsBackend> useSqlite{&sqlite};
    TempDir dir;
};

TEST_F(SettingsStoreTest, FreshStoreReadsDefaults) {
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_TRUE(store->getBoolForKey("IS_MUSIC_ENABLE", true));
    EXPECT_FALSE(store->getBoolForKey("is_assemble_completed"));
    EXPECT_EQ(store->getIntegerForKey("assemble_completed_index"), 0);
    EXPECT_EQ(store->getIntegerForKey("GAME_HIGH_SCORE_2", 7), 7);
    EXPECT_EQ(store->getStringForKey("SERVER_CONFIG_KEY"), "");
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getPath(), dir / "settings.sqlite");
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.sqlite"));
}

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE settings; --";
    const std::string text = std::string("caf\xc3\xa9 \n line", 13);
    SettingsStore* store = SettingsStore::getInstance();
    store->setBoolForKey("IS_MUSIC_ENABLE", false);
    store->setBoolForKey("is_assemble_completed", true);
    store->setIntegerForKey("assemble_completed_index", 3);
    store->setIntegerForKey("GAME_HIGH_SCORE_1", -2147483647 - 1);
    store->setIntegerForKey("DIFFUSE_CALL_TIMES", 1);
    store->setIntegerForKey("DIFFUSE_CALL_TIMES", 2);  // overwritten, not duplicated
    store->setStringForKey("SERVER_CONFIG_KEY", text);
    store->setStringForKey("empty", "");
    store->setStringForKey(awkwardKey, "data, not SQL");

    store = reopen();
    EXPECT_FALSE(store->getBoolForKey("IS_MUSIC_ENABLE", true));
    EXPECT_TRUE(store->getBoolForKey("is_assemble_completed"));
    EXPECT_EQ(store->getIntegerForKey("assemble_completed_index"), 3);
    EXPECT_EQ(store->getIntegerForKey("GAME_HIGH_SCORE_1"), -2147483647 - 1);
    EXPECT_EQ(store->getIntegerForKey("DIFFUSE_CALL_TIMES"), 2);
    EXPECT_EQ(store->getStringForKey("SERVER_CONFIG_KEY"), text);
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");  // stored empty is not missing
    EXPECT_EQ(store->getStringForKey(awkwardKey), "data, not SQL");
    SettingsStore::destroyInstance();
    EXPECT_EQ(filesStartingWith("settings.sqlite").size(), 1u);  // closed: the log is folded back
}

// A process that dies right after a setter returns (no flush, no close, no destructors)
// still leaves the value in the file.
TEST_F(SettingsStoreTest, WritesSurviveAProcessThatDiesWithoutClosing) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore* store = SettingsStore::getInstance();
        store->setIntegerForKey("GAME_HIGH_SCORE_1", 77);
        store->setBoolForKey("DIFFUSE_HAS_RATE", true);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("GAME_HIGH_SCORE_1"), 77);
    EXPECT_TRUE(store->getBoolForKey("DIFFUSE_HAS_RATE"));
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeConverts) {
    SettingsStore* store = SettingsStore::getInstance();
    store->setBoolForKey("b", true);
    store->setIntegerForKey("i", 5);
    store->setStringForKey("digits", "42");
    store->setStringForKey("word", "true");
    store->setStringForKey("junk", "12abc");
    EXPECT_EQ(store->getIntegerForKey("b"), 1);
    EXPECT_EQ(store->getStringForKey("b"), "true");
    EXPECT_TRUE(store->getBoolForKey("i"));
    EXPECT_EQ(store->getStringForKey("i"), "5");
    EXPECT_EQ(store->getIntegerForKey("digits"), 42);
    EXPECT_TRUE(store->getBoolForKey("word"));
    EXPECT_EQ(store->getIntegerForKey("junk", 9), 0);
    EXPECT_FALSE(store->getBoolForKey("junk", true));
}

// What docs/settings.md promises to a player with the sqlite3 shell.
TEST_F(SettingsStoreTest, TableIsReadableAsDocumented) {
    SettingsStore* store = SettingsStore::getInstance();
    store->setBoolForKey("IS_SOUND_ENABLE", false);
    store->setIntegerForKey("GAME_HIGH_SCORE_3", 120);
    store->setStringForKey("SERVER_CONFIG_KEY", "{}");
    store->flush();  // another connection reads what was committed, flush or not

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "settings.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, typeof(value), value FROM settings ORDER BY key", -1, &rows,
                                 nullptr),
              SQLITE_OK);
    std::vector<std::string> seen;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 4; ++column)
            row += std::string(column ? "|" : "") + reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
        seen.push_back(row);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(seen, (std::vector<std::string>{"GAME_HIGH_SCORE_3|int|integer|120", "IS_SOUND_ENABLE|bool|integer|0",
                                              "SERVER_CONFIG_KEY|string|text|{}"}));
}

struct DamageCase {
    const char* label;
    void (*damage)(const std::string& path);
};

void overwriteWithText(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("this is not a database, just a file that happens to have the name", file);
    std::fclose(file);
}

// A real database whose pages after the header are scribbled over.
void scribbleOverPages(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500)"
                     " INSERT INTO filler SELECT randomblob(200) FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    FILE* file = std::fopen(path.c_str(), "r+b");
    std::fseek(file, 4096 + 100, SEEK_SET);
    for (int i = 0; i < 40000; ++i) std::fputc(0xA5, file);
    std::fclose(file);
}

TEST_F(SettingsStoreTest, UnusableFileIsKeptAsideAndAFreshStoreStarts) {
    const DamageCase cases[] = {{"plain text", overwriteWithText}, {"damaged pages", scribbleOverPages}};
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsStore::destroyInstance();
        for (const std::string& old : filesStartingWith("settings.sqlite")) std::filesystem::remove(old);
        c.damage(dir / "settings.sqlite");
        const std::string damaged = dir.read("settings.sqlite");

        std::vector<std::string> logLines;
        bb::setLogSink([&](const std::string& line) { logLines.push_back(line); });
        SettingsStore* store = SettingsStore::getInstance();
        EXPECT_TRUE(store->getBoolForKey("IS_MUSIC_ENABLE", true));
        store->setIntegerForKey("assemble_completed_index", 2);
        bb::setLogSink(nullptr);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(logLines.size(), 1u);

        const auto aside = filesStartingWith("settings.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(dir.read(std::filesystem::path(aside[0]).filename().string()), damaged);  // kept byte for byte
        EXPECT_EQ(reopen()->getIntegerForKey("assemble_completed_index"), 2);
    }
}

TEST_F(SettingsStoreTest, StoreThatCannotBeCreatedFallsBackToMemory) {
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_FALSE(store->open(dir / "missing/folder/settings.sqlite"));
    EXPECT_FALSE(store->isPersistent());
    store->setIntegerForKey("GAME_HIGH_SCORE_1", 10);  // the game goes on for this session
    EXPECT_EQ(store->getIntegerForKey("GAME_HIGH_SCORE_1"), 10);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Opened ahead on its own thread: whichever call comes first waits for the opening, so it sees
// the stored values (never a default because the file was not open yet), and a store that
// cannot be created falls back to memory as open() does, its line said on the caller's thread.
TEST_F(SettingsStoreTest, OpenedAheadTheFirstCallWaitsForTheStoredValues) {
    SettingsStore::getInstance()->setIntegerForKey("GAME_HIGH_SCORE_1", 42);
    SettingsStore::getInstance()->setStringForKey("SERVER_CONFIG_KEY", "kept");
    const struct {
        const char* what;
        std::function<void(SettingsStore*)> firstCall;
    } cases[] = {
        {"a read", [](SettingsStore* s) { EXPECT_EQ(s->getIntegerForKey("GAME_HIGH_SCORE_1"), 42); }},
        {"a write", [](SettingsStore* s) { s->setBoolForKey("IS_MUSIC_ENABLE", false); }},
        {"a question", [](SettingsStore* s) { EXPECT_TRUE(s->isPersistent()); }},
        {"a flush", [](SettingsStore* s) { s->flush(); }},
        {"a close", [](SettingsStore* s) { s->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore* store = reopen();
        store->openAhead();
        c.firstCall(store);
        EXPECT_EQ(store->getStringForKey("SERVER_CONFIG_KEY"), "kept");
        EXPECT_TRUE(store->isPersistent());
    }
}

TEST_F(SettingsStoreTest, OpenedAheadAStoreThatCannotBeCreatedRunsOnMemoryAndSaysSoOnTheCallersThread) {
    std::vector<std::thread::id> sayers;
    bb::setLogSink([&sayers](const std::string&) { sayers.push_back(std::this_thread::get_id()); });
    SettingsStore* store = SettingsStore::getInstance();
    store->openAhead(dir / "missing/folder/settings.sqlite");
    store->setIntegerForKey("GAME_HIGH_SCORE_1", 10);   // the game goes on for this session
    EXPECT_EQ(store->getIntegerForKey("GAME_HIGH_SCORE_1"), 10);
    EXPECT_FALSE(store->isPersistent());
    bb::setLogSink(nullptr);
    ASSERT_FALSE(sayers.empty());
    for (const std::thread::id& sayer : sayers) EXPECT_EQ(sayer, std::this_thread::get_id());
}

// Ordinary faults around a healthy file: each one must leave the file (and the progress in
// it) untouched, run this session on memory with one log line, and use the file again at the
// next start once the fault has passed.
struct OrdinaryFault {
    const char* label;
    std::function<void(const std::string& path)> begin;   // makes the fault around the file
    std::function<void(const std::string& path)> end;     // takes it away again
    bool inOtherUser;                                       // open from a child that is not the owner
};

// Another program holding the file: its connection keeps an exclusive lock until `end`.
sqlite3* g_holder = nullptr;

void saveProgress(const std::string& path, int index) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    const std::string insert = "INSERT OR REPLACE INTO settings VALUES('assemble_completed_index', 'int', " +
                               std::to_string(index) + ")";
    sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The soft limit on file sizes at zero: every write to a file fails as on a full disk (the
// signal that would end the process is ignored, so the write returns an error).
rlimit g_savedLimit{};
void fillTheDisk(const std::string&) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &g_savedLimit);
    rlimit none = g_savedLimit;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
}
void freeTheDisk(const std::string&) {
    ::setrlimit(RLIMIT_FSIZE, &g_savedLimit);
    std::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(SettingsStoreTest, OrdinaryFaultsLeaveTheFileAloneAndRunOnMemory) {
    const OrdinaryFault faults[] = {
        {"locked by another program",
         [](const std::string& path) {
             sqlite3_open(path.c_str(), &g_holder);
             sqlite3_exec(g_holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
                                    "UPDATE settings SET value = value WHERE 0", nullptr, nullptr, nullptr);
         },
         [](const std::string&) {
             sqlite3_exec(g_holder, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(g_holder);
             g_holder = nullptr;
         },
         false},
        {"full disk (the log files cannot grow)", fillTheDisk, freeTheDisk, false},
        {"not readable by the player", [](const std::string& path) { ::chmod(path.c_str(), 0); },
         [](const std::string& path) { ::chmod(path.c_str(), 0644); }, true},
        {"cannot be opened (a folder has its name)",
         [](const std::string& path) {
             std::filesystem::rename(path, path + ".away");
             std::filesystem::create_directory(path);
         },
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::rename(path + ".away", path);
         },
         false},
    };
    const std::string path = dir / "settings.sqlite";
    ::chmod(dir.path().c_str(), 0777);   // the other user could rename the file if the store tried
    for (const OrdinaryFault& fault : faults) {
        SCOPED_TRACE(fault.label);
        SettingsStore::destroyInstance();
        for (const std::string& old : filesStartingWith("settings.sqlite")) std::filesystem::remove_all(old);
        saveProgress(path, 3);
        const std::string before = dir.read("settings.sqlite");
        fault.begin(path);

        auto openDuringTheFault = [&]() -> int {   // 0 when the store behaved; else which check failed
            std::vector<std::string> logLines;
            bb::setLogSink([&](const std::string& line) { logLines.push_back(line); });
            SettingsStore* store = SettingsStore::getInstance();
            store->setIntegerForKey("GAME_HIGH_SCORE_1", 12);   // the session goes on in memory
            const int score = store->getIntegerForKey("GAME_HIGH_SCORE_1");
            const bool persistent = store->isPersistent();
            SettingsStore::destroyInstance();
            bb::setLogSink(nullptr);
            if (persistent) return 1;
            if (score != 12) return 2;
            if (logLines.size() != 1) return 3;
            return 0;
        };
        if (fault.inOtherUser) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Root reads any file; the owner check only bites for another user.
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(9);
                ::_exit(openDuringTheFault());
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            EXPECT_EQ(openDuringTheFault(), 0);
        }
        fault.end(path);

        EXPECT_TRUE(filesStartingWith("settings.sqlite.corrupt-").empty()) << "a healthy file was moved aside";
        EXPECT_EQ(dir.read("settings.sqlite"), before);
        SettingsStore* store = reopen();   // the next start: the fault has passed
        EXPECT_EQ(store->getIntegerForKey("assemble_completed_index"), 3);
        EXPECT_TRUE(store->isPersistent());
        SettingsStore::destroyInstance();
    }
}

// Another program (a player's sqlite3 shell) takes the file's write lock while the game plays.
class OtherWriter {
public:
    explicit OtherWriter(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~OtherWriter() { letGo(); }
    void letGo() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// The value of `key` as the file holds it (what a later start reads), or -1.
int64_t storedInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int64_t value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : -1;
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) SettingsStore::retryKeptWrites();
}

// A high score set while another program holds the file is kept, read back at once, and
// stored by each of the three later chances once the file is free again.
TEST_F(SettingsStoreTest, WritesRefusedDuringPlayAreKeptUntilTheFileTakesThem) {
    struct Route {
        const char* label;
        std::function<void(SettingsStore*)> afterLettingGo;
    };
    const Route routes[] = {
        {"the next write", [](SettingsStore* store) { store->setBoolForKey("IS_MUSIC_ENABLE", true); }},
        {"a frame after the back-off", [](SettingsStore*) { stepFrames(SettingsStore::kLongestRetryFrames); }},
        {"closing at quit", [](SettingsStore*) { SettingsStore::destroyInstance(); }},
    };
    const std::string path = dir / "settings.sqlite";
    for (const Route& route : routes) {
        SCOPED_TRACE(route.label);
        SettingsStore::destroyInstance();
        for (const std::string& old : filesStartingWith("settings.sqlite")) std::filesystem::remove_all(old);
        SettingsStore* store = SettingsStore::getInstance();
        store->setIntegerForKey("GAME_HIGH_SCORE_2", 5);
        std::vector<std::string> logLines;
        bb::setLogSink([&](const std::string& line) { logLines.push_back(line); });
        OtherWriter other(path);
        store->setIntegerForKey("GAME_HIGH_SCORE_2", 41);
        store->setIntegerForKey("GAME_HIGH_SCORE_2", 42);   // a better score in the same game
        stepFrames(5 * SettingsStore::kLongestRetryFrames);   // many retries while still held
        EXPECT_EQ(store->getIntegerForKey("GAME_HIGH_SCORE_2"), 42);
        EXPECT_EQ(store->keptWriteCount(), 1u);
        EXPECT_EQ(storedInFile(path, "GAME_HIGH_SCORE_2"), 5);
        EXPECT_EQ(logLines.size(), 2u) << "one line from the file, one from the store, not one per retry";
        other.letGo();
        route.afterLettingGo(store);
        bb::setLogSink(nullptr);
        EXPECT_EQ(storedInFile(path, "GAME_HIGH_SCORE_2"), 42);
    }
}

}  // namespace
