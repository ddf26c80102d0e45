/*
 * Runs the actions of many nodes, one entry per target, found through index_ and stepped in the
 * order of entries_. Removing an action empties its slot or marks its entry; tidy() later erases
 * both. While update() is looping, that clean-up waits until the loop ends, so callbacks may add
 * or remove actions without shifting the indices in use. The manager retains each action while it
 * holds it, but retains a target only while stepping it.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace bb {

ActionManager::ActionManager() { entries_.reserve(64); }

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: null %s", action ? "target" : "action");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        // Entries live behind unique_ptr so that the Entry pointers in index_ and in a running
        // update() stay valid when entries_ grows.
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        // The paused argument counts only for a new entry; a target that already has one keeps its
        // current state.
        entry->paused = paused;
        entry->actions.reserve(4);
        index_[target] = entry;
    }
    // An entry emptied earlier in this frame may still await tidy(); clearing the mark revives it,
    // or the new action would be erased with it.
    entry->removed = false;
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        log("ActionManager::addAction: the action already runs on this node");
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// Clears the slot before releasing, because the release may destroy the action and the list must
// not still point to it. The slot stays as null until tidy(), which keeps the positions of the
// other actions.
void ActionManager::dropAction(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    needsTidy_ = true;
    action->release();
}

// Looks the entry up by the action's original target, so an action without one matches no entry
// and nothing happens.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            dropAction(*entry, i);
            break;
        }
    }
    if (!updating_) tidy();
}

// Drops the first match only, in the order the actions were added; removeAllActionsByTag drops the
// rest too.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            dropAction(*entry, i);
            break;
        }
    }
    if (!updating_) tidy();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) dropAction(*entry, i);
    if (!updating_) tidy();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) dropAction(*entry, i);
    // Marking the entry as well makes a running update() leave this target's loop at once.
    entry->removed = true;
    needsTidy_ = true;
    if (!updating_) tidy();
}

void ActionManager::removeAllActions() {
    for (auto& entry : entries_) {
        for (size_t i = 0; i < entry->actions.size(); ++i) dropAction(*entry, i);
        entry->removed = true;
    }
    needsTidy_ = true;
    if (!updating_) tidy();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry) return 0;
    // Slots emptied during the current update are still in the vector, so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (auto& entry : entries_) count += getNumberOfRunningActionsInTarget(entry->target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t entryCount = entries_.size();   // entries added now start next frame
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e].get();
        if (entry->paused || entry->removed) continue;
        Node* target = entry->target;
        // An action's callback may drop the last other reference to the node; this one keeps it
        // alive until its loop is over.
        target->retain();
        // Index loop: the vector may grow while an action runs (the node starts another).
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            Action* action = entry->actions[i];
            if (!action) continue;
            // The step may remove this very action and release the manager's reference; without
            // this extra one, isDone() could run on a freed object.
            action->retain();
            action->step(dt);
            // Still ours (not removed by its own callback) and finished: stop and drop it.
            if (i < entry->actions.size() && entry->actions[i] == action && action->isDone()) {
                action->stop();
                // stop() may itself have removed the action, so the slot is compared again before
                // dropping it.
                if (entry->actions[i] == action) dropAction(*entry, i);
            }
            action->release();
            // A target paused or cleared by its own action gets no further steps this frame; its
            // later actions wait or are dropped.
            if (entry->paused || entry->removed) break;
        }
        target->release();   // may free the node, which removes its entry (marked, not erased)
    }
    updating_ = false;
    tidy();
}

// Must not run while update() is looping, since it shifts both vectors. Example: slots [A, null,
// B] become [A, B]; a list left empty marks its entry for removal.
void ActionManager::tidy() {
    if (!needsTidy_) return;
    needsTidy_ = false;
    for (auto& entry : entries_) {
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) entry->removed = true;
    }
    auto gone = [this](const std::unique_ptr<Entry>& entry) {
        if (!entry->removed) return false;
        // The node may already be freed here, so its pointer serves as a lookup key and is not
        // followed.
        index_.erase(entry->target);
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

}  // namespace bb
