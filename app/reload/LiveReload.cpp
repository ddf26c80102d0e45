/*
 * Each poll gathers the paths the watcher reports into pending_, and once no new ones have come
 * for the quiet time, reloadPending runs them through the pipeline. Sources that build lead to
 * cleared engine caches and a new scene; those that fail only leave a log line. start sets the
 * watcher going and attach ties poll to the frame, so a reload without manual calls needs both.
 */
#include "app/reload/LiveReload.h"

#include <algorithm>

#include "app/reload/ScreenFactory.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

LiveReload::LiveReload(Options options)
    : options_(std::move(options)), pipeline_(options_.sources, options_.resources, options_.work) {}

LiveReload::~LiveReload() {
    // The scheduled callback holds a bare this, so it has to go before the object does. After
    // attach the director must therefore outlive this object.
    if (director_) director_->getScheduler()->unscheduleUpdate(this);
}

bool LiveReload::start(std::string& error) {
    return watcher_.start(options_.sources, ContentPipeline::sourceFolders(), error);
}

void LiveReload::attach(bb::Director* director) {
    director_ = director;
    director->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { poll(); });
}

void LiveReload::poll() {
    const std::vector<std::string> written = watcher_.takeWritten();
    const auto now = std::chrono::steady_clock::now();
    for (const std::string& source : written) {
        // A file saved three times in one batch is built once, at the place of its first write.
        if (std::find(pending_.begin(), pending_.end(), source) == pending_.end()) pending_.push_back(source);
    }
    // A new write restarts the wait for the whole batch: with quiet at 150 ms, polls that see
    // writes at 0 and 100 ms put the build at 250 ms or later.
    if (!written.empty()) lastWrite_ = now;
    if (!pending_.empty() && now - lastWrite_ >= options_.quiet) reloadPending();
}

void LiveReload::reloadPending() {
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::string> sources;
    // Emptied before building, so a source that fails is not retried every frame but waits for its
    // next write.
    sources.swap(pending_);
    std::vector<std::string> built, outputs;
    for (const std::string& source : sources) {
        const ContentPipeline::Result result = pipeline_.rebuild(source);
        if (!result.handled) continue;   // not one of the pipeline's sources (a note, a script)
        if (!result.built) {
            bb::log("reload: %s (the screen stays as it was)", result.error.c_str());
            continue;
        }
        built.push_back(source);
        outputs.insert(outputs.end(), result.outputs.begin(), result.outputs.end());
    }
    if (built.empty()) return;
    // Layouts are kept parsed and names found or missed are remembered: both are read anew.
    bb::LayoutLoader::purgeCache();
    bb::FileUtils::getInstance()->forgetMissingFiles();
    // Comes after the purge, as a screen made earlier could still get the old parsed layout.
    rebuildScreen(joined(built) + " -> " + joined(outputs), began);
}

void LiveReload::rebuildScreen(const std::string& what, std::chrono::steady_clock::time_point began) {
    bb::Director* director = director_ ? director_ : bb::Director::getInstance();
    std::string name;
    // During a scene change nothing is remade and name stays empty, so the log line leaves it out.
    // The rebuilt files are already in place by then.
    bb::Scene* scene = director->isLeavingScene() ? nullptr : ScreenFactory::remake(director->getRunningScene(), name);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    if (!scene) {
        bb::log("reload: %s; the running screen%s%s stays (it cannot be made again now)", what.c_str(),
                name.empty() ? "" : " ", name.c_str());
        return;
    }
    director->replaceScene(scene);
    ++screensRebuilt_;
    bb::log("reload: %s; %s screen rebuilt in %lld ms", what.c_str(), name.c_str(), static_cast<long long>(ms.count()));
}
