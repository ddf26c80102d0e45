#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Value.h"

namespace bb {

// Finds, reads and writes the game's files.
//
// Packaged files live under the resource root (the runtime asset tree, e.g. build/Resources).
// A name is looked up in the root itself first, then in each search path in the order the
// paths were appended, so "sound/pressed.mp3" is found from the root, a bare "minigame3.xml"
// is found in whichever folder holds it, and an earlier folder wins over a later one.
// Absolute paths are used as given.
//
// Files the game creates (settings, downloads, logs) go to the writable directory, which on
// the desktop defaults to $XDG_DATA_HOME/boltbrawl/ (or ~/.local/share/boltbrawl/).
//
// Failures are empty results plus one log line; nothing here throws. A name that is not found
// is remembered as missing (no new disk lookup, no second log line) until a file is written
// through this class at a path that could be it, or the search order changes. A file created
// behind this class's back is therefore not seen until forgetMissingFiles().
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();                              // tests: forget every setting

    void setResourceRoot(const std::string& dir);               // "" = current directory
    const std::string& getResourceRoot() const { return resourceRoot_; }  // ends with '/' or is ""

    void addSearchPath(const std::string& path);                 // relative to the root unless absolute
    void setSearchPaths(const std::vector<std::string>& paths);  // replaces the list, same rules
    // The appended paths as resolved, each ending with '/'; the root (searched before them) is not listed.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    std::string fullPathForFilename(const std::string& name) const;  // "" when not found
    bool isFileExist(const std::string& name) const;                  // packaged name or absolute path
    bool isDirectoryExist(const std::string& path) const;             // absolute or relative to the root
    static bool isAbsolutePath(const std::string& path);

    std::string getStringFromFile(const std::string& name) const;     // "" when missing
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;  // empty when missing

    // Replace the file at `path` atomically: a temporary file in the same folder, then rename,
    // so a crash leaves either the old or the new content, never half of it. Only a regular
    // file is replaced: a `path` that is a folder, device, pipe or socket is refused (false and
    // one log line). A symbolic link is followed: the regular file it leads to is replaced in
    // its own folder and the link stays; a link that leads nowhere or to anything but a
    // regular file is refused.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool writeDataToFile(const void* data, size_t size, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool createDirectory(const std::string& path) const;              // with missing parents

    // Property-list dictionaries (see Plist.h). Missing, empty or malformed files read as an
    // empty map or vector with one log line.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;     // atomic, like writeStringToFile
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& path) const;

    std::string getWritablePath() const;            // created on demand; ends with '/'
    void setWritablePath(const std::string& dir);   // e.g. the --data-dir override

    // Caches of what was read from a file (pictures) drop it when the file is rewritten: every
    // successful write calls the listeners with the path as written. The listeners belong to
    // the process, not to one instance, so destroyInstance() in a test does not unhook a cache.
    using WriteListener = std::function<void(const std::string& path)>;
    static int addWriteListener(WriteListener listener);   // an id for removeWriteListener
    static void removeWriteListener(int id);
    void forgetMissingFiles();                      // look on disk again for every name

private:
    FileUtils() = default;
    void reportMissing(const std::string& what, const std::string& name) const;   // once per name
    std::string plistPath(const std::string& name) const;   // "" (logged) when missing or too large to parse
    void fileWritten(const std::string& path) const;
    std::string resolveSearchPath(const std::string& path) const;
    std::string defaultWritablePath() const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;         // resolved against the root
    std::vector<std::string> searchPathsAsGiven_;  // re-resolved when the root changes
    mutable std::string writablePath_;
    // Resolved names; cleared whenever the search order changes.
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    // Names not found, and those already logged as missing; a write forgets the names that
    // could resolve to the written path.
    mutable std::unordered_set<std::string> missing_;
    mutable std::unordered_set<std::string> reportedMissing_;

};

}  // namespace bb
