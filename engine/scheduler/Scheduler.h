#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace bb {

// Runs per-frame updates and interval callbacks on the main thread.
//
// Targets are opaque pointers (usually a Node); a target's callbacks are paused and resumed
// together. Per-frame updates run in ascending priority, then timers. Changing what is
// scheduled from inside a callback is safe: removals take effect at once (a removed callback
// is not called again), additions start with the next frame.
//
// Timers keep their elapsed time in double precision and fire when it comes within a
// microsecond of the interval, so three 1/60 s frames reach a 0.05 s interval.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    void update(float dt);   // one frame: updates, timers, then tidy up

    // Per-frame update of `target`; scheduling again changes the callback and priority.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);

    // Timer keyed by (target, key). `repeat` = number of extra runs (REPEAT_FOREVER for
    // endless); `delay` = wait before the first run. Scheduling an existing key again
    // changes its interval and keeps the time elapsed.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);   // timers and update
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool hasUpdate(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: queue work for the main thread; run at the start of the next frame.
    void runOnMainThread(std::function<void()> work);
    void drainMainThreadQueue();
    void discardMainThreadQueue();   // tests: forget queued work

    // All time passes `timeScale` times as fast (1 = normal).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct UpdateEntry {
        void* target;
        int priority;
        bool paused;
        bool removed;
        Callback callback;
    };
    struct Timer {
        std::string key;
        Callback callback;
        double interval;
        double elapsed;
        double delay;
        unsigned repeat;       // extra runs after the first
        unsigned timesRun;
        bool removed;
    };
    struct TimerTarget {
        void* target;
        bool paused;
        std::vector<std::unique_ptr<Timer>> timers;
    };

    UpdateEntry* findUpdate(const void* target);
    const UpdateEntry* findUpdate(const void* target) const;
    TimerTarget* findTimers(const void* target) const;
    Timer* findTimer(const std::string& key, const void* target) const;
    void runTimer(Timer& timer, double dt);
    void removeMarked();

    std::vector<UpdateEntry> updates_;          // sorted by priority, then by arrival
    std::vector<UpdateEntry> pendingUpdates_;   // added while updating
    std::vector<std::unique_ptr<TimerTarget>> timerTargets_;
    std::unordered_map<const void*, TimerTarget*> timerIndex_;
    bool updating_ = false;
    bool needsTidy_ = false;
    float timeScale_ = 1.0f;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
    std::vector<std::function<void()>> mainThreadRunning_;
};

}  // namespace bb
