#pragma once

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings/MemorySettingsBackend.h"
#include "engine/settings/SettingsBackend.h"

namespace bb {

// The persistent key-value settings of the game (bool, int and string values).
//
// Opens "settings.sqlite" in the writable folder on first use, unless open() was called with
// another path first. Every set...() is stored before it returns; flush() exists for callers
// that want to say so explicitly. A missing key reads as the default passed. Reading a key as
// another type than it was written converts (bool <-> 0/1, a string of digits to its number,
// "true" to true), so nothing ever fails loudly.
//
// The backend is the one installed as Backend<SettingsBackend> (SQLite on the desktop;
// engine/core/Backend.h), opened and closed by the store. Without one, or when it cannot open
// its file, values live in memory with one log line.
//
// A write the open file refuses during play (another program holds it, a full disk) is kept:
// reads see it at once, and it is written again before the next write, on a frame after a
// back-off (kFirstRetryFrames, doubling up to kLongestRetryFrames) and at close, which waits
// up to kCloseBusyWaitMs for a held file. It is never dropped while the run lives, and no
// frame waits for the file.
class SettingsStore {
public:
    static SettingsStore* getInstance();
    static void destroyInstance();                        // closes the store (tests)

    static constexpr const char* kFileName = "settings.sqlite";

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    void flush();

    bool open(const std::string& path);  // false: fell back to memory
    // Opens the file of the first use (or `path`) on a thread of its own while the caller goes
    // on, e.g. making the window. Every call on the store first waits for that opening, so a
    // value read is the stored one, never a default because the file was not open yet; a file
    // that cannot be opened falls back to memory as open() does. Its log lines are written by
    // the thread that waits. Without threads it opens at first use, as without it.
    void openAhead();
    void openAhead(const std::string& path);
    void waitForOpening();   // openAhead's thread done, its lines written (the end of a run)
    void close();
    bool isOpen();
    bool isPersistent();                                  // false when running on the memory fallback
    const std::string& getPath();

    static void retryKeptWrites();                        // once per frame (the Director): retries after the back-off
    size_t keptWriteCount() const { return kept_.size(); }  // writes the file has not taken yet

    static constexpr int kFirstRetryFrames = 30;          // 0.5 s at 60 frames a second
    static constexpr int kLongestRetryFrames = 600;       // 10 s
    static constexpr int kCloseBusyWaitMs = 2000;

private:
    SettingsStore() = default;
    SettingsBackend* backend();   // opens on first use
    bool openNow(const std::string& path);
    void closeNow();
    bool lookup(const std::string& key, SettingValue& out);
    void store(const std::string& key, const SettingValue& value);
    bool writeKept();             // true when the file has taken every kept write
    bool storeKept();             // writeKept(), with a line when it succeeds
    void retryAfterBackOff();

    SettingsBackend* backend_ = nullptr;   // the installed backend or memory_; null while closed
    MemorySettingsBackend memory_;
    std::string path_;
    bool persistent_ = false;
    std::map<std::string, SettingValue> kept_;   // refused writes, the newest value per key
    int framesToRetry_ = 0;
    bool flushFailing_ = false;   // the last flush failed: the next failure is not logged again
    int backOffFrames_ = kFirstRetryFrames;
    std::thread opening_;                  // openAhead's
    std::vector<std::string> openingLog_;  // its log lines, written when it is waited for
};

}  // namespace bb
