/*
 * Finds files by name, reads and writes them, and remembers the outcome of lookups. A name is
 * tried under the resource root first and then under the search paths in order; hits go to
 * fullPathCache_ and misses to missing_. Changing the root or the paths clears both, while a
 * finished write drops just the names the new file could answer to and then tells the listeners.
 * Writes go through a temporary file that is renamed over the target.
 */
#include "engine/resources/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/Plist.h"

namespace bb {
namespace {

// An empty string stays empty, so an empty root leaves "a.png" relative instead of turning it into
// "/a.png".
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// fread returns 0 both at the end and on an error, so ferror tells them apart. After a failure
// `out` may hold the part read so far, which the caller has to drop.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// write() may take fewer bytes than asked: if 4 of 10 are written, the loop goes on with the
// remaining 6. A call interrupted by a signal is repeated. Size 0 succeeds without writing.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Could `name`, looked up from the root or a search path (or as an absolute path), be the file
// at `path`? Only the tail is compared: forgetting one miss too many costs one lookup.
bool couldResolveTo(const std::string& name, const std::string& path) {
    if (name == path) return true;
    // The character before the tail must be a slash: "ui/a.png" matches "/data/ui/a.png" but not
    // "/data/xui/a.png".
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

template <typename Set>
void eraseIf(Set& set, const std::string& path) {
    for (auto it = set.begin(); it != set.end();) {
        if (couldResolveTo(*it, path))
            it = set.erase(it);
        else
            ++it;
    }
}

FileUtils* g_instance = nullptr;

// A static inside the function exists from its first use, whatever the order of static
// initialisation. The list is not part of the instance, so listeners outlive destroyInstance.
std::vector<std::pair<int, FileUtils::WriteListener>>& writeListeners() {
    static std::vector<std::pair<int, FileUtils::WriteListener>> listeners;
    return listeners;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = withTrailingSlash(dir);
    // Search paths given relative to the old root keep their meaning relative to the new one.
    const std::vector<std::string> given = searchPathsAsGiven_;
    // Passes a copy because setSearchPaths clears searchPathsAsGiven_ before it reads its
    // argument; the member itself would arrive empty.
    setSearchPaths(given);
}

// With the root "/data/", "hd" becomes "/data/hd/", while the absolute "/mnt/hd" just becomes
// "/mnt/hd/".
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (isAbsolutePath(path)) return withTrailingSlash(path);
    return withTrailingSlash(resourceRoot_ + path);
}

// Duplicates are compared in resolved form, so "hd" and "hd/" count as one path and the first
// keeps its place in the order. Misses are forgotten because the new folder may hold a file that
// was not found before.
void FileUtils::addSearchPath(const std::string& path) {
    if (path.empty()) return;  // the root is always searched, first
    const std::string resolved = resolveSearchPath(path);
    for (const std::string& existing : searchPaths_)
        if (existing == resolved) return;
    searchPaths_.push_back(resolved);
    searchPathsAsGiven_.push_back(path);
    fullPathCache_.clear();
    forgetMissingFiles();
}

// The order given is the order searched. The caches are cleared here as well as in addSearchPath,
// since an empty list would never reach it.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    searchPathsAsGiven_.clear();
    fullPathCache_.clear();
    forgetMissingFiles();
    for (const std::string& path : paths) addSearchPath(path);
}

// Clears the reported names too, so a file that is still missing is logged once more.
void FileUtils::forgetMissingFiles() {
    missing_.clear();
    reportedMissing_.clear();
}

// insert() reports true just for a name not yet in the set, which limits the log to one line per
// name until the name is forgotten.
void FileUtils::reportMissing(const std::string& what, const std::string& name) const {
    if (reportedMissing_.insert(name).second) log("%s not found: %s", what.c_str(), name.c_str());
}

// Ids start at 1, so 0 can stand for "nothing registered", and removing 0 does nothing.
int FileUtils::addWriteListener(WriteListener listener) {
    static int nextId = 1;
    if (!listener) return 0;
    writeListeners().emplace_back(nextId, std::move(listener));
    return nextId++;
}

void FileUtils::removeWriteListener(int id) {
    auto& listeners = writeListeners();
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

void FileUtils::fileWritten(const std::string& path) const {
    // The caches are put right before the listeners run, so a listener that looks the file up does
    // not meet a stale miss.
    eraseIf(missing_, path);
    eraseIf(reportedMissing_, path);
    // A new file may shadow one found further down the search order.
    for (auto it = fullPathCache_.begin(); it != fullPathCache_.end();) {
        if (couldResolveTo(it->first, path))
            it = fullPathCache_.erase(it);
        else
            ++it;
    }
    const auto listeners = writeListeners();   // a listener may remove itself
    for (const auto& entry : listeners) entry.second(path);
}

// Returns "" when nothing is found. Known misses are answered first, without touching the disk,
// and a cached hit is not checked again. A file under the root wins over one of the same name in a
// search path. Absolute names skip the search, and just their misses are remembered.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || missing_.count(name)) return "";
    if (isAbsolutePath(name)) {
        if (isRegularFile(name)) return name;
        missing_.insert(name);
        return "";
    }
    auto cached = fullPathCache_.find(name);
    if (cached != fullPathCache_.end()) return cached->second;
    // The root is the path the engine already has; the game's paths come after it.
    std::string atRoot = resourceRoot_ + name;
    if (isRegularFile(atRoot)) return fullPathCache_[name] = atRoot;
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return fullPathCache_[name] = candidate;
    }
    missing_.insert(name);
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    return isDirectory(isAbsolutePath(path) ? path : resourceRoot_ + path);
}

// An empty result can mean a missing file, an unreadable one or one with no content; the last is
// not logged.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        reportMissing("FileUtils: file", name);
        return data;
    }
    if (!readWholeFile(path, data)) {
        log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        data.clear();
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeDataToFile(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return writeDataToFile(data.data(), data.size(), path);
}

namespace {

// Where an atomic write of `path` may rename its temporary file to: `path` itself when nothing
// is there or a regular file is, the file a symbolic link leads to (the link stays a link) when
// that is a regular file; "" with `why` for anything else. A rename would otherwise replace a
// device, a pipe or a socket with a regular file, or create a file wherever a dangling link
// points.
std::string replaceableTarget(const std::string& path, std::string& why) {
    struct stat info;
    // lstat looks at the link itself, where stat would follow it and hide that there is one.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return path;   // a new file
        why = std::strerror(errno);
        return "";
    }
    std::string target = path;
    if (S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) {
            why = "a symbolic link that leads nowhere";
            return "";
        }
        target = resolved;
        std::free(resolved);
        // Replaces the link's own data in `info` with that of the file it leads to, which the
        // check for a regular file below relies on.
        if (::stat(target.c_str(), &info) != 0) {
            why = std::strerror(errno);
            return "";
        }
    }
    if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
        return "";
    }
    return target;
}

}  // namespace

// Readers see either the old content or the whole new one, as the target changes only by the
// rename. On failure the target stays as it was and the temporary file is removed.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& given) const {
    if (given.empty() || given.back() == '/') {
        log("FileUtils: cannot write to '%s': not a file name", given.c_str());
        return false;
    }
    std::string why;
    const std::string path = replaceableTarget(given, why);
    if (path.empty()) {
        log("FileUtils: will not write %s: %s", given.c_str(), why.c_str());
        return false;
    }
    // The temporary file sits next to the target so that rename() stays within one file system.
    static std::atomic<unsigned> counter{0};
    // The process id separates programs and the counter separates writes within one: process 321
    // first uses "save.json.tmp-321-0", then "save.json.tmp-321-1".
    const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // fsync comes before the rename, so that the new name is not put in place ahead of the content
    // it stands for.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Kept because close() and the calls after it may overwrite errno.
    const int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        // Passes the path the caller gave, not the target of a link, because cached names are
        // matched against the path they are looked up by.
        fileWritten(given);
        return true;
    }
    log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(ok ? errno : savedErrno));
    ::unlink(temp.c_str());
    return false;
}

// The path is used as it stands, without the root or the search paths. Misses can stay, since
// removing a file makes no missing name appear.
bool FileUtils::removeFile(const std::string& path) const {
    fullPathCache_.clear();  // the removed file may be what a cached name resolved to
    if (::unlink(path.c_str()) == 0) return true;
    log("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Success is judged by the folder being there afterwards, so one that already existed counts
    // too.
    if (isDirectory(path)) return true;
    log("FileUtils: cannot create folder %s: %s", path.c_str(), error.message().c_str());
    return false;
}

// Returns "" for a file that is missing or above the size limit; one of exactly the limit passes.
// When the size cannot be read, the path is still returned and the read that follows decides.
std::string FileUtils::plistPath(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        reportMissing("Plist:", name);
        return path;
    }
    // Not read at all when too large to parse: reading alone would hold the whole file.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > Plist::kMaxDocumentBytes) {
        log("Plist: %s is larger than %zu bytes; not read", name.c_str(), Plist::kMaxDocumentBytes);
        return std::string();
    }
    return path;
}

// A file that is missing or too large gives an empty map, without reaching the parser.
ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    const std::string path = plistPath(name);
    if (path.empty()) return ValueMap();
    const std::vector<uint8_t> data = getDataFromFile(path);
    return Plist::parseMap(reinterpret_cast<const char*>(data.data()), data.size(), name);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    const std::string path = plistPath(name);
    if (path.empty()) return ValueVector();
    const std::vector<uint8_t> data = getDataFromFile(path);
    return Plist::parseVector(reinterpret_cast<const char*>(data.data()), data.size(), name);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    const std::string xml = Plist::toXml(map);
    return !xml.empty() && writeStringToFile(xml, path);   // "": too deep to write, already logged
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& path) const {
    const std::string xml = Plist::toXml(vector);
    return !xml.empty() && writeStringToFile(xml, path);
}

// A relative XDG_DATA_HOME is passed over in favour of HOME. With "/home/u/data" the result is
// "/home/u/data/boltbrawl/".
std::string FileUtils::defaultWritablePath() const {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolutePath(xdg)) return withTrailingSlash(xdg) + "boltbrawl/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withTrailingSlash(home) + ".local/share/boltbrawl/";
    return "/tmp/boltbrawl/";  // no home at all (some CI sandboxes)
}

// The default is worked out once and kept, but the folder is checked on each call, so one deleted
// meanwhile is made again. The path is returned even when the folder could not be made.
std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!isDirectory(writablePath_)) createDirectory(writablePath_);
    return writablePath_;
}

// The folder is not made until getWritablePath is called. An empty `dir` brings the default back,
// as it stays empty and is then worked out anew.
void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withTrailingSlash(dir); }

}  // namespace bb
