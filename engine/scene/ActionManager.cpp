/*
 * Keeps one live entry per target node, found through a hash index, and steps the entries' actions
 * in order each frame. Callbacks and releases can re-enter at nearly any point, so removing never
 * shifts positions: it nulls an action's slot, or empties an entry and marks it removed. Only tidy
 * closes the gaps and corrects the index, and it refuses to run while update is walking.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/scene/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace bb {

ActionManager::ActionManager() { entries_.reserve(64); }

ActionManager::~ActionManager() { removeAllActions(); }

// The pointer holds only until entries_ grows or is tidied, so callers look the entry up again
// after anything that may re-enter.
ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : const_cast<Entry*>(&entries_[it->second]);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: null %s", action ? "target" : "action");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        // The size before the append is the new entry's position: with three entries stored, the
        // fourth gets 3.
        index_[target] = entries_.size();
        entries_.emplace_back();
        entry = &entries_.back();
        entry->target = target;
        // The argument counts only for a new entry; a node that already has actions keeps its
        // current pause state.
        entry->paused = paused;
        entry->actions.reserve(4);
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        logMistake("ActionManager::addAction: the action already runs on this node");
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);   // may add more actions: `entry` is not used after this
}

void ActionManager::dropAction(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    // Emptied before the release, so re-entrant calls no longer see the action. Erasing the slot
    // instead would move the later actions down and make an index loop skip one.
    entry.actions[index] = nullptr;
    needsTidy_ = true;
    action->release();   // may free a node, which re-enters removeAllActionsFromTarget
}

// An entry with no action left stops being found (its pause state goes with it).
void ActionManager::retireIfEmpty(Entry& entry) {
    // The same node may have a newer entry by now, and erasing by target would take that one out
    // of the index.
    if (entry.removed) return;
    for (Action* a : entry.actions)
        if (a) return;
    entry.removed = true;
    needsTidy_ = true;
    index_.erase(entry.target);
}

// Finds the entry by the original target, which outlives stop(). An action that was never started
// has none, so nothing happens.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    Node* target = entry->target;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            dropAction(*entry, i);
            break;
        }
    }
    // The release in dropAction may already have retired the entry, so the old pointer is not
    // reused.
    if ((entry = findEntry(target))) retireIfEmpty(*entry);
}

// Removes the first match in the order the actions were added; others with the same tag keep
// running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            dropAction(*entry, i);
            break;
        }
    }
    if ((entry = findEntry(target))) retireIfEmpty(*entry);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        Action* a = entry->actions[i];
        if (a && a->getTag() == tag) dropAction(*entry, i);
    }
    if ((entry = findEntry(target))) retireIfEmpty(*entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    size_t position = it->second;
    // Retire first: releasing an action can free nodes that come back here.
    entries_[position].removed = true;
    index_.erase(it);
    needsTidy_ = true;
    std::vector<Action*> dropped;
    // Taking the whole list out first leaves nothing in the entry for a re-entrant call to release
    // a second time.
    dropped.swap(entries_[position].actions);
    for (Action* a : dropped)
        if (a) a->release();
}

void ActionManager::removeAllActions() {
    // With the index empty, calls that come back during the releases find no entry to work on.
    index_.clear();
    for (size_t e = 0; e < entries_.size(); ++e) {
        entries_[e].removed = true;
        std::vector<Action*> dropped;
        dropped.swap(entries_[e].actions);
        for (Action* a : dropped)
            if (a) a->release();
    }
    needsTidy_ = true;
    // During an update the entries must keep their positions; the next update tidies them.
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
    // Slots nulled earlier in the frame are still in the vector, so its size would count too many.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry& entry : entries_)
        if (!entry.removed) count += getNumberOfRunningActionsInTarget(entry.target);
    return count;
}

// Does nothing for a node without actions, and is not remembered: the next addAction sets the
// state from its own argument.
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

// Steps each unpaused target's actions in the order they were added. An action added to a node
// whose walk is not over is stepped in this same frame, since the inner loop reads the size again;
// a new entry waits for the next one.
void ActionManager::update(float dt) {
    tidy();
    updating_ = true;
    const size_t entryCount = entries_.size();   // entries added now start next frame
    for (size_t e = 0; e < entryCount; ++e) {
        if (entries_[e].paused || entries_[e].removed) continue;
        Node* target = entries_[e].target;
        target->retain();
        // Index loops, re-reading entries_[e]: an action may add actions (growing either vector).
        for (size_t i = 0; i < entries_[e].actions.size(); ++i) {
            Action* action = entries_[e].actions[i];
            if (!action) continue;
            // Keeps the action alive through its own step, even if its callback removes it.
            action->retain();
            action->step(dt);
            // Fetched only after the step, which may have added an entry and moved the whole
            // vector.
            std::vector<Action*>& actions = entries_[e].actions;
            // Still ours (not removed by its own callback) and finished: stop and drop it.
            if (i < actions.size() && actions[i] == action && action->isDone()) {
                action->stop();
                // stop() may change the lists as well, so the slot is checked once more before it
                // is dropped.
                std::vector<Action*>& now = entries_[e].actions;
                if (i < now.size() && now[i] == action) dropAction(entries_[e], i);
            }
            action->release();
            // A node paused by one of its actions gets no further steps this frame.
            if (entries_[e].paused || entries_[e].removed) break;
        }
        if (!entries_[e].removed) retireIfEmpty(entries_[e]);
        target->release();   // may free the node, which retires its entry
    }
    updating_ = false;
}

// Moves the live entries down over the removed ones, keeping their order. With A, a removed B and
// C, C is reached with kept at 1, moves to position 1 and has its index corrected to 1; the resize
// then cuts the vector to two.
void ActionManager::tidy() {
    if (!needsTidy_ || updating_) return;
    needsTidy_ = false;
    size_t kept = 0;
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry& entry = entries_[e];
        if (entry.removed) continue;
        auto& actions = entry.actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (kept != e) {
            entries_[kept] = std::move(entry);
            index_[entries_[kept].target] = kept;
        }
        ++kept;
    }
    entries_.resize(kept);
}

}  // namespace bb
