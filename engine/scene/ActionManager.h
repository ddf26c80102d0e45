#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bb {

class Action;
class Node;

// Steps every running action once per frame. Actions are retained while they run; the target
// is retained only while its actions are being stepped, so a node may remove (and free)
// itself from inside its own action. Adding or removing actions from inside an action is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    // Entries are stored by value and walked in order each frame, so the walk streams through
    // memory. A removed entry leaves the index at once and the vector at the next tidy.
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;   // retained; null = removed while stepping
        bool paused = false;
        bool removed = false;
    };
    Entry* findEntry(const Node* target) const;
    void dropAction(Entry& entry, size_t index);
    void retireIfEmpty(Entry& entry);
    void tidy();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> index_;   // target -> position in entries_
    bool updating_ = false;
    bool needsTidy_ = false;
};

}  // namespace bb
