// The settings store at the game's start: it is opened while the window is made, and what the
// home screen reads of it is what the last run stored; a store that cannot be opened starts
// the game as before, on defaults kept in memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A store left by an earlier run, with the music switched off.
void storeMusicOff(const fs::path& data) {
    fs::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "settings.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "INSERT OR REPLACE INTO settings VALUES('IS_MUSIC_ENABLE', 'bool', 0)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A folder where the file should be: the store cannot open it and runs on memory.
void blockTheStore(const fs::path& data) { fs::create_directories(data / "settings.sqlite"); }

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StartWithStoreTest, TheHomeScreenReadsWhatTheStoreHeldAndAStoreThatCannotOpenStillStarts) {
    const TempDir tmp("start-store");
    const fs::path dir = tmp.path();
    const fs::path script = dir / "home.txt";
    std::ofstream(script) << "wait 0.5\nquit\n";
    const struct {
        const char* what;
        void (*before)(const fs::path& data);
        bool musicPlays;
    } cases[] = {
        {"a fresh install", nullptr, true},
        {"the music switched off by the last run", storeMusicOff, false},
        {"a store that cannot be opened", blockTheStore, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / ("data-" + std::to_string(index++));
        if (c.before) c.before(data);
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " BOLTBRAWL_BINARY_DIR
                                    "/boltbrawl --headless --size 1024x768 --script " +
                                    script.string() + " --data-dir " + data.string() + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string sounds = readFile(data / "sound.log");
        ASSERT_FALSE(sounds.empty()) << "the home screen was not played";
        EXPECT_EQ(sounds.find("\"playMusic\"") != std::string::npos, c.musicPlays) << sounds;
    }
}

}  // namespace
