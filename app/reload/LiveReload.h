#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/reload/AssetWatcher.h"
#include "app/reload/ContentPipeline.h"

namespace bb {
class Director;
}

// The content loop of a window run with --watch: a layout source, picture or dictionary saved
// under the asset source tree is rebuilt into the runtime tree and the running screen is made
// again from it (ScreenFactory), with one log line of what was reloaded. A source that does
// not build keeps the running screen and logs one line with the file and the reason.
//
// Runs on the main thread, once a frame: the watcher is read without blocking, and a batch is
// built once no file has been written for `quiet` (an editor's save is several writes; a
// checkout or a script writes many files at once).
class LiveReload {
public:
    struct Options {
        std::string sources;     // the asset source tree (assets/)
        std::string resources;   // the runtime tree the game reads (build/Resources)
        std::string work;        // the pipeline's scratch folder (build/assets-work)
        std::chrono::milliseconds quiet{150};
    };

    explicit LiveReload(Options options);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    bool start(std::string& error);        // false when the source tree cannot be watched
    void attach(bb::Director* director);   // polled by the director's scheduler every frame
    void poll();                           // one frame's look at the files
    int screensRebuilt() const { return screensRebuilt_; }

private:
    void reloadPending();
    void rebuildScreen(const std::string& what, std::chrono::steady_clock::time_point began);

    Options options_;
    AssetWatcher watcher_;
    ContentPipeline pipeline_;
    bb::Director* director_ = nullptr;
    std::vector<std::string> pending_;   // sources written and not built yet
    std::chrono::steady_clock::time_point lastWrite_;
    int screensRebuilt_ = 0;
};
