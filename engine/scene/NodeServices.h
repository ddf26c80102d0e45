#pragma once

#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/video/View.h"

namespace bb {

// What every node is wired to: the scheduler of its updates and timers, the manager of its
// actions, the dispatcher of its touch listeners, and the view whose visible area it covers
// or pins itself to. A node takes the set when it is made, so the scene graph needs nothing
// from the Director, which sits above it and steps the set each frame.
//
// One set per process, made on first use: by the Director, or by a node made before it, which
// then shares the Director's schedules, actions and listeners all the same. It lives as long
// as the process, so a node freed during shutdown still finds its services.
struct NodeServices {
    static NodeServices& current();

    Scheduler scheduler;
    ActionManager actionManager;
    EventDispatcher eventDispatcher;

    // The view nodes fit themselves to; a 1024 x 768 NullView until one is set (null: back to it).
    void setView(View* view) { view_ = view; }
    View& view() { return view_ ? *view_ : fallbackView_; }
    bool hasView() const { return view_ != nullptr; }

private:
    NodeServices() = default;

    View* view_ = nullptr;
    NullView fallbackView_;
};

}  // namespace bb
