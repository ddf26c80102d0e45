/*
 * Reads inotify events without blocking and turns them into file paths relative to one root.
 * Starting opens the descriptor and adds a watch for each folder, noting its relative path under
 * the watch descriptor; reading looks that path up and joins it with the name in the event.
 * Reading may also add watches, so the map can grow while a batch is handled.
 */
#include "app/reload/AssetWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
// IN_MOVED_TO is in both sets because a file or a folder can be moved in; IN_ISDIR tells them
// apart on reading.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

AssetWatcher::~AssetWatcher() {
    if (fd_ >= 0) ::close(fd_);
}

bool AssetWatcher::start(const std::string& root, const std::vector<std::string>& folders, std::string& error) {
    // IN_NONBLOCK is what ends the loop in readEvents: with no events left, read fails instead of
    // waiting.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error = std::string("cannot watch files: ") + std::strerror(errno);
        return false;
    }
    root_ = root;
    for (const std::string& folder : folders) watchTree(folder);
    if (folders_.empty()) {
        error = "nothing to watch under " + root + " (no layouts, pictures, sheets or data folder)";
        return false;
    }
    return true;
}

void AssetWatcher::watchTree(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path top = fs::path(root_) / relative;
    std::error_code failed;
    if (!fs::is_directory(top, failed)) return;
    // Watching comes before listing, so a subfolder made in between still raises an event. Adding
    // it twice does no harm: inotify returns the same descriptor and the map entry is rewritten.
    const int wd = ::inotify_add_watch(fd_, top.c_str(), kFileEvents | kFolderEvents);
    if (wd < 0) return;
    folders_[wd] = relative;
    for (const fs::directory_entry& entry : fs::directory_iterator(top, failed)) {
        if (entry.is_directory(failed)) watchTree((fs::path(relative) / entry.path().filename()).string());
    }
}

bool AssetWatcher::isEditorLeftover(const std::string& name) {
    return name.empty() || name[0] == '.' || endsWith(name, "~") || endsWith(name, ".swp") || endsWith(name, ".tmp");
}

std::vector<std::string> AssetWatcher::takeWritten() {
    std::vector<std::string> written;
    if (fd_ >= 0) readEvents(written);
    return written;
}

void AssetWatcher::readEvents(std::vector<std::string>& written) {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) return;   // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length, as len counts the name and its padding. The step comes before
            // the checks so that a skipped event is passed over too.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end() || event->len == 0) continue;
            const std::string name = event->name;
            const std::string path = (std::filesystem::path(folder->second) / name).string();
            if (event->mask & IN_ISDIR) {
                watchTree(path);   // a new folder: its files are watched from now on
            } else if ((event->mask & kFileEvents) && !isEditorLeftover(name) &&
                       std::find(written.begin(), written.end(), path) == written.end()) {
                written.push_back(path);
            }
        }
    }
}
