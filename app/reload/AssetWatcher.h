#pragma once

#include <map>
#include <string>
#include <vector>

// Tells which files under a source tree were written, without blocking: inotify on every
// folder below the given ones (folders made later are watched from their creation on).
//
// A file counts as written when it is closed after writing or moved into place, which covers
// editors that save in place and those that write a temporary file and rename it. Hidden
// files and editor leftovers ("~", ".swp", ".tmp") are not reported.
class AssetWatcher {
public:
    AssetWatcher() = default;
    ~AssetWatcher();
    AssetWatcher(const AssetWatcher&) = delete;
    AssetWatcher& operator=(const AssetWatcher&) = delete;

    // Watches `root`/<folder> for each folder that exists; false (with `error`) when none can be.
    bool start(const std::string& root, const std::vector<std::string>& folders, std::string& error);
    // The files written since the last call, relative to the root ("layouts/game/x.layout.xml"),
    // each once, in the order first seen; empty when nothing happened.
    std::vector<std::string> takeWritten();

private:
    void watchTree(const std::string& relative);   // "" is the root itself
    void readEvents(std::vector<std::string>& written);
    static bool isEditorLeftover(const std::string& name);

    int fd_ = -1;
    std::string root_;
    std::map<int, std::string> folders_;   // watch descriptor -> folder relative to the root
};
