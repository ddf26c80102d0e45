/*
 * Typed reads and writes pass through lookup() and store(), which call backend() first: it waits
 * for a running opening and opens the default file if the store is closed. A write the backend
 * refuses goes into kept_, which reads consult before the backend and which later writes, frame
 * retries and closing try to empty. The opening thread changes the same members without a lock, so
 * callers join it in waitForOpening() before touching them, while the frame retry just steps back
 * until it is joined.
 */
#include "engine/settings/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace bb {
namespace {

SettingsStore* g_instance = nullptr;

// The whole text must be a base-10 number: "-12" gives -12, while "", "12abc" and "12 " return
// false and leave `out` as it was.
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

// close() comes first so that kept writes get their last try and the opening thread is joined;
// destroying a std::thread that is still joinable ends the program.
void SettingsStore::destroyInstance() {
    if (g_instance) g_instance->close();
    delete g_instance;
    g_instance = nullptr;
}

bool SettingsStore::open(const std::string& path) {
    waitForOpening();
    return openNow(path);
}

void SettingsStore::openAhead() { openAhead(FileUtils::getInstance()->getWritablePath() + kFileName); }

void SettingsStore::openAhead(const std::string& path) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)path;   // no threads: the first use opens it
#else
    // Assigning over a joinable std::thread terminates the program, so an earlier opening is
    // joined first.
    waitForOpening();
    opening_ = std::thread([this, path] {
        holdLogOnThisThread(&openingLog_);
        // openNow() and not open(): open() would make this thread join itself.
        openNow(path);
        holdLogOnThisThread(nullptr);
    });
#endif
}

void SettingsStore::waitForOpening() {
    // Not joinable means no opening was started or it has been joined already, so repeated calls
    // return at once.
    if (!opening_.joinable()) return;
    opening_.join();
    for (const std::string& line : openingLog_) log("%s", line.c_str());
    openingLog_.clear();
}

bool SettingsStore::openNow(const std::string& path) {
    // Runs before path_ changes, so writes kept for the old file are offered to that file and not
    // to the new one.
    closeNow();
    path_ = path;
    if (SettingsBackend* installed = Backend<SettingsBackend>::get()) {
        if (installed->open(path)) {
            backend_ = installed;
            persistent_ = true;
            return true;
        }
        // The backend has logged why; the game goes on with the settings in memory.
    }
    // False reports the fallback, not an unusable store: reads and writes work on memory_ from
    // here.
    backend_ = &memory_;
    backend_->open(path);
    persistent_ = false;
    return false;
}

void SettingsStore::close() {
    waitForOpening();
    closeNow();
}

void SettingsStore::closeNow() {
    if (backend_ && !kept_.empty()) {
        // The last chance of this run: worth a wait, no frame is stepped any more.
        backend_->setBusyWait(kCloseBusyWaitMs);
        // writeKept() erases what it stores, so the count is the remainder: of 5 kept with 2
        // taken, 3 are reported.
        if (!writeKept()) log("SettingsStore: %zu setting(s) could not be stored in %s; lost", kept_.size(), path_.c_str());
    }
    kept_.clear();
    if (backend_) backend_->close();
    // Null makes the next read or write open the default file again, even if this one was opened
    // from another path.
    backend_ = nullptr;
    persistent_ = false;
}

SettingsBackend* SettingsStore::backend() {
    waitForOpening();
    if (!backend_) openNow(FileUtils::getInstance()->getWritablePath() + kFileName);
    return backend_;
}

bool SettingsStore::isOpen() {
    waitForOpening();
    return backend_ != nullptr;
}

bool SettingsStore::isPersistent() {
    waitForOpening();
    return persistent_;
}

const std::string& SettingsStore::getPath() {
    waitForOpening();
    return path_;
}

bool SettingsStore::lookup(const std::string& key, SettingValue& out) {
    // Must precede the look into kept_, because an opening clears that map.
    SettingsBackend* current = backend();
    auto kept = kept_.find(key);
    if (kept == kept_.end()) return current->read(key, out);
    out = kept->second;
    return true;
}

void SettingsStore::store(const std::string& key, const SettingValue& value) {
    SettingsBackend* current = backend();
    // Writing past a non-empty kept_ could let an older kept value of the same key overwrite this
    // one later.
    if (kept_.empty() && current->write(key, value)) return;
    // Kept writes go first, in one try with this one: the file may have been let go meanwhile.
    const bool firstKept = kept_.empty();
    kept_[key] = value;
    // The first refusal is tried once more without a success line, since no trouble has been
    // logged yet; later ones use storeKept(), which logs the end of the spell.
    if (firstKept ? writeKept() : storeKept()) return;
    // Only the first kept write starts the back-off, so further refused writes cannot push the
    // next retry away.
    if (firstKept) {
        log("SettingsStore: %s refused '%s'; it is kept in memory and stored when the file takes it", path_.c_str(),
            key.c_str());
        backOffFrames_ = kFirstRetryFrames;
        framesToRetry_ = backOffFrames_;
    }
}

bool SettingsStore::writeKept() {
    while (!kept_.empty()) {
        auto first = kept_.begin();
        // backend_ is set whenever kept_ has entries, as closeNow() clears both. Entries go in key
        // order and leave one by one, so a refusal midway keeps only those not yet stored.
        if (!backend_->write(first->first, first->second)) return false;   // still held: keep the rest too
        kept_.erase(first);
    }
    return true;
}

bool SettingsStore::storeKept() {
    const size_t count = kept_.size();
    if (!writeKept()) return false;
    log("SettingsStore: %zu kept setting(s) stored in %s", count, path_.c_str());
    return true;
}

void SettingsStore::retryAfterBackOff() {
    // Nothing is kept before the opening ends (every write waits for it), and the opening's
    // thread may still be clearing what a frame would read here.
    if (opening_.joinable() || kept_.empty() || --framesToRetry_ > 0) return;
    if (storeKept()) return;
    // Successive waits are 30, 60, 120, 240, 480 and then 600 frames, where doubling is capped.
    backOffFrames_ = std::min(backOffFrames_ * 2, kLongestRetryFrames);
    framesToRetry_ = backOffFrames_;
}

void SettingsStore::retryKeptWrites() {
    // Does not create the store, so stepping frames alone opens no file.
    if (g_instance) g_instance->retryAfterBackOff();
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    SettingValue value;
    if (!lookup(key, value)) return defaultValue;
    if (value.type != SettingValue::Type::String) return value.number != 0;
    int64_t number = 0;
    if (parseInteger(value.text, number)) return number != 0;
    // Text that is stored but is no number never yields the default: "2" and "true" read as true,
    // "0" and "yes" as false.
    return value.text == "true";
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { store(key, SettingValue::ofBool(value)); }

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    SettingValue value;
    if (!lookup(key, value)) return defaultValue;
    if (value.type != SettingValue::Type::String) return static_cast<int>(value.number);
    int64_t number = 0;
    // The default covers a missing key only; stored text such as "12abc" reads as 0.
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
    waitForOpening();
    // A closed store is left closed here, unlike on a read or write.
    if (!backend_) return;
    // While another program holds the file every flush fails: one line for the spell.
    const bool failed = !backend_->flush();
    if (failed && !flushFailing_) log("SettingsStore: flush failed for %s", path_.c_str());
    flushFailing_ = failed;
}

}  // namespace bb
