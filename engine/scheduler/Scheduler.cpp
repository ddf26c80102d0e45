/*
 * Keeps per-frame callbacks in a list sorted by priority and timers in groups per target, with an
 * index from target to group. While update() walks them, removals only set a flag and new
 * per-frame entries wait in a pending list, so nothing is erased under a running callback;
 * removeMarked() merges and erases when the walk ends. Outside a frame the unschedule calls tidy
 * up at once. Work from other threads waits in a separate locked queue, which update() does not
 * touch: drainMainThreadQueue() runs it.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace bb {

namespace {
// Tolerance when comparing accumulated time against an interval (seconds).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() {
    updates_.reserve(64);
    timerTargets_.reserve(64);
}

Scheduler::~Scheduler() = default;

// ---------- per-frame updates ----------

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) {
    // Entries marked removed are skipped, because a target can have a dead entry and its live
    // replacement at the same time until the next tidy-up.
    for (auto& entry : updates_)
        if (entry.target == target && !entry.removed) return &entry;
    for (auto& entry : pendingUpdates_)
        if (entry.target == target && !entry.removed) return &entry;
    return nullptr;
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    return const_cast<Scheduler*>(this)->findUpdate(target);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    if (!target || !callback) return;
    if (UpdateEntry* existing = findUpdate(target)) {
        if (existing->priority == priority) {
            existing->callback = std::move(callback);
            return;
        }
        // A new priority means a new place in the order, so the old entry is marked and a fresh
        // one made. It keeps the target's current pause state, whatever the caller passed.
        existing->removed = true;
        needsTidy_ = true;
        paused = existing->paused;
    }
    UpdateEntry entry{target, priority, paused, false, std::move(callback)};
    // Inserting now could shift or reallocate updates_ while update() holds a reference to a
    // callback in it.
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    // upper_bound lands behind equal priorities, which keeps arrival order: with 0, 0, 5 in the
    // list, a new 0 goes in at index 2.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->removed = true;
        needsTidy_ = true;
    }
    if (!updating_) removeMarked();
}

bool Scheduler::hasUpdate(const void* target) const { return findUpdate(target) != nullptr; }

// ---------- timers ----------

Scheduler::TimerTarget* Scheduler::findTimers(const void* target) const {
    auto it = timerIndex_.find(target);
    return it == timerIndex_.end() ? nullptr : it->second;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    TimerTarget* entry = findTimers(target);
    if (!entry) return nullptr;
    for (auto& timer : entry->timers)
        if (!timer->removed && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    // For a key already scheduled, only the interval and callback change; the repeat, delay and
    // paused arguments are ignored.
    if (Timer* timer = findTimer(key, target)) {
        timer->interval = std::max(0.0f, interval);   // keeps the time already elapsed
        timer->callback = std::move(callback);
        return;
    }
    TimerTarget* entry = findTimers(target);
    // The paused argument counts only when this call creates the target's group. A timer joining
    // an existing group follows that group's pause state.
    if (!entry) {
        timerTargets_.push_back(std::make_unique<TimerTarget>());
        entry = timerTargets_.back().get();
        entry->target = target;
        entry->paused = paused;
        timerIndex_[target] = entry;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->elapsed = 0.0;
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->timesRun = 0;
    timer->removed = false;
    entry->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
        needsTidy_ = true;
    }
    if (!updating_) removeMarked();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TimerTarget* entry = findTimers(target)) {
        // Marked rather than erased, since one of these timers may be the one whose callback is
        // running now.
        for (auto& timer : entry->timers) timer->removed = true;
        needsTidy_ = true;
    }
    if (UpdateEntry* update = findUpdate(target)) {
        update->removed = true;
        needsTidy_ = true;
    }
    if (!updating_) removeMarked();
}

// Leaves the main-thread queue alone; discardMainThreadQueue() empties that.
void Scheduler::unscheduleAll() {
    for (auto& entry : timerTargets_)
        for (auto& timer : entry->timers) timer->removed = true;
    for (auto& entry : updates_) entry.removed = true;
    for (auto& entry : pendingUpdates_) entry.removed = true;
    needsTidy_ = true;
    if (!updating_) removeMarked();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

// ---------- pause ----------

void Scheduler::pauseTarget(void* target) {
    if (TimerTarget* entry = findTimers(target)) entry->paused = true;
    if (UpdateEntry* update = findUpdate(target)) update->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TimerTarget* entry = findTimers(target)) entry->paused = false;
    if (UpdateEntry* update = findUpdate(target)) update->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    // Timers and the per-frame update each have their own flag, and the timers' flag wins when the
    // target has both. An unknown target counts as not paused.
    if (TimerTarget* entry = findTimers(target)) return entry->paused;
    if (const UpdateEntry* update = findUpdate(target)) return update->paused;
    return false;
}

// ---------- frame ----------

void Scheduler::runTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    if (timer.delay > 0.0) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) return;
        // Time beyond the delay carries over to the interval. With delay 0.1, interval 0.1 and a
        // frame of 0.25, the delayed run leaves 0.15, the loop below runs once more, and 0.05
        // stays for the next frame.
        timer.elapsed -= timer.delay;
        timer.delay = 0.0;
        timer.timesRun++;
        timer.callback(static_cast<float>(dt));
        if (timer.removed) return;
        // The first run is not counted as a repeat: repeat 0 stops after one run, repeat 2 after
        // three.
        if (timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat) {
            timer.removed = true;
            needsTidy_ = true;
            return;
        }
        // The first run after a delay happens at the delay; the interval counts from there.
        timer.elapsed = std::max(0.0, timer.elapsed);
    }
    // Several runs per frame are possible when dt is long; the cap keeps a zero interval
    // at one run per frame.
    int runsThisFrame = 0;
    // What the cap cuts off is not lost: interval 0.1 and a frame of 1.0 give 8 runs and leave
    // about 0.2 for the next frame.
    while (!timer.removed && timer.elapsed + kTimeEpsilon >= timer.interval && runsThisFrame < 8) {
        // The tolerance can let a timer fire slightly early, which would leave a negative
        // remainder; it is clamped to 0.
        timer.elapsed = timer.interval > 0.0 ? std::max(0.0, timer.elapsed - timer.interval) : 0.0;
        timer.timesRun++;
        runsThisFrame++;
        // A catching-up timer is told its interval, not the frame time, so the times it receives
        // add up to the time it used. A zero interval gets the frame time.
        timer.callback(static_cast<float>(timer.interval > 0.0 ? timer.interval : dt));
        if (timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat) {
            timer.removed = true;
            needsTidy_ = true;
        }
        if (timer.interval <= 0.0) break;
    }
}

void Scheduler::update(float rawDt) {
    float dt = rawDt * timeScale_;
    updating_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].paused) continue;
        Callback& callback = updates_[i].callback;   // stable: updates_ does not grow while updating
        callback(dt);
    }
    // Counts taken up front: what is scheduled during this frame starts with the next one.
    const size_t targetCount = timerTargets_.size();
    for (size_t t = 0; t < targetCount; ++t) {
        // The group is held by pointer, so it stays put when a callback adds another target and
        // timerTargets_ reallocates.
        TimerTarget* entry = timerTargets_[t].get();
        if (entry->paused) continue;
        const size_t timerCount = entry->timers.size();
        for (size_t i = 0; i < timerCount; ++i) {
            Timer* timer = entry->timers[i].get();
            if (timer->removed) continue;
            runTimer(*timer, dt);
            if (entry->paused) break;   // a callback paused its own target
        }
    }
    updating_ = false;
    removeMarked();
}

void Scheduler::removeMarked() {
    // Merged before the needsTidy_ check, because adding an entry does not set that flag.
    if (!pendingUpdates_.empty()) {
        for (auto& entry : pendingUpdates_) {
            if (entry.removed) continue;
            auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                                       [](int p, const UpdateEntry& e) { return p < e.priority; });
            updates_.insert(at, std::move(entry));
        }
        pendingUpdates_.clear();
    }
    if (!needsTidy_) return;
    needsTidy_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
    for (auto& entry : timerTargets_) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                     timers.end());
    }
    auto emptyTarget = [this](const std::unique_ptr<TimerTarget>& entry) {
        if (!entry->timers.empty()) return false;
        // The index holds a raw pointer to the group, so its entry must go before the group is
        // destroyed, or findTimers() would return a dangling pointer.
        timerIndex_.erase(entry->target);
        return true;
    };
    timerTargets_.erase(std::remove_if(timerTargets_.begin(), timerTargets_.end(), emptyTarget),
                        timerTargets_.end());
}

// ---------- main-thread queue ----------

void Scheduler::runOnMainThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(work));
}

void Scheduler::drainMainThreadQueue() {
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        if (mainThreadQueue_.empty()) return;
        // The batch is swapped out so that it runs without the lock. Work that calls
        // runOnMainThread() would otherwise block on the mutex its own thread holds; what it
        // queues waits for the next drain.
        mainThreadRunning_.swap(mainThreadQueue_);
    }
    for (auto& work : mainThreadRunning_) work();
    mainThreadRunning_.clear();
}

}  // namespace bb

namespace bb {

// Drops only waiting work; a batch already being drained still runs to its end.
void Scheduler::discardMainThreadQueue() {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadQueue_.clear();
}

}  // namespace bb
