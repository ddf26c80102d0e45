#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace bb {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

// A point in the scene graph: a transform, a colour and opacity, children and the actions,
// schedules and touch listeners that belong to it.
//
// Children are kept sorted by local z-order, then by the order in which they were added (or
// last reordered); getChildren() is always in that drawing order. The transform to the
// parent space is: move by the position, rotate clockwise by the rotation in degrees, scale,
// then move back by the anchor point (given as a fraction of the content size).
//
// Colour and opacity cascade: a child's displayed opacity is its parent's displayed opacity
// * its own / 255 (the same per channel for colour), as long as the parent cascades (on by
// default). Drawing code reads the displayed values.
//
// Lifecycle: onEnter when the node joins the running scene, onEnterTransitionDidFinish right
// after, onExit when it leaves (pausing its actions, schedules and listeners). cleanup()
// stops all of those for good and is what removeChild(child, true) does.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // --- children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();                      // with clean-up
    virtual void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    Node* getChildByTag(int tag) const;           // direct children only
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    const RefVector<Node>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isDescendantOf(const Node* ancestor) const;   // true for the node itself too
    void reorderChild(Node* child, int localZOrder);

    // Calls `callback` for each matching node until it returns true (stop). `pattern` is a
    // regular expression (ECMAScript, [[:alnum:]] classes allowed) that must match the whole
    // name. Without a prefix only direct children are tested; with "//" the whole subtree:
    // first the direct children that match, in child order, then the same inside each child's
    // subtree, child by child. The node itself is never tested. A pattern that does not
    // compile matches nothing (one log line). Returns true when a callback stopped the search.
    bool enumerateChildren(const std::string& pattern, const std::function<bool(Node*)>& callback) const;

    // --- identity ---
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setUserObject(Ref* object);              // retained
    Ref* getUserObject() const { return userObject_; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);        // fraction of the content size
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorInPoints_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }              // the x scale (uniform scale)
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);                // clockwise
    float getRotation() const { return rotation_; }
    // Scenes and layers place their bottom-left corner at the position, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    Rect getBoundingBox() const;                             // content rect in the parent's space
    const AffineTransform& getNodeToParentTransform() const {
        return nodeToParentDirty_ ? recomputeNodeToParent() : nodeToParent_;
    }
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;         // walks the parents now
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& pointFromAnchor) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    // The world transform as of the last visit (what draw() received).
    const AffineTransform& getCachedWorldTransform() const { return worldTransform_; }

    // --- look ---
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- actions ---
    Action* runAction(Action* action);        // returns the action; starts paused when not running
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules ---
    void scheduleUpdate();                                     // calls update(dt) every frame
    void scheduleUpdateWithPriority(int priority);             // lower runs first
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `callback(elapsed)` every `interval` seconds (0 = every frame) until unscheduled.
    // Scheduling an existing key again changes its interval and keeps the time elapsed.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                  float delay, const std::string& key);       // runs repeat + 1 times
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();                             // timers and the update
    bool isScheduled(const std::string& key) const;

    // --- lifecycle ---
    // Actions, schedules and touch listeners of this node only. onExit and onEnter call these
    // too, so an override (a game that stops its own clocks with its node) also runs when the
    // node leaves or joins the stage; it must call the base.
    virtual void pause();
    virtual void resume();
    // The whole tree at once, for a game that freezes everything under its layer: a running
    // node is paused (resumed) and then each of its children, over a copy of the child list,
    // so a hook may change the children; a node that is not running is skipped with its subtree.
    void pauseRecursively();
    void resumeRecursively();
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();        // stops actions, schedules and listeners, recursively
    bool isRunning() const { return running_; }

    // --- fitting the screen ---
    // The view took a new size (a window resized, a phone turned); `visible` is the new
    // visible size in units. The base re-fits what a node says about itself: a screen that
    // covers the visible area covers the new one, a pinned node goes back to its place, and
    // then every child hears of it (over a copy of the list, so a hook may add or remove
    // children). A screen or dialog overrides it to lay out the rest of itself, calling the
    // base first. The Director calls it on the running scene (Director::visibleSizeChanged).
    virtual void onVisibleSizeChanged(const Size& visible);
    // Puts the node at `fraction` of the visible size plus `offset` units, in its parent's
    // space (a parent whose origin is the visible area's bottom-left corner, as a screen's
    // is), now and after every change of size: (0.5, 0.5) is the centre; (1, 1) with
    // (-80, -80) is 80 units in from the top-right corner, whatever the screen's shape.
    void pinToVisibleArea(const Vec2& fraction, const Vec2& offset = Vec2::ZERO);
    void unpinFromVisibleArea() { pinned_ = false; }   // an action takes it elsewhere for good
    bool isPinnedToVisibleArea() const { return pinned_; }

    // --- drawing ---
    // Updates the cached world transform (dirty flags, no allocation) and draws in z-order:
    // children with negative z, this node, then the rest. Invisible nodes are skipped.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty);
    virtual void draw(Renderer& renderer, const AffineTransform& world);
    // Same walk without drawing: keeps world transforms current when nothing renders.
    void updateWorldTransforms(const AffineTransform& parentWorld, bool parentDirty);

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Nodes alive in the process (made and not yet destroyed, in a scene or not): a long run
    // that keeps growing it leaks. Main thread only, like every node.
    static long getLiveCount() { return s_liveCount; }

private:
    static long s_liveCount;

protected:
    // Screens (scenes and layers): the visible size, bottom-left corner at the position; it
    // follows the visible size when that changes, until a content size of its own is set.
    void coverVisibleArea();
    void stopCoveringVisibleArea() { coversVisibleArea_ = false; }
    Node();
    ~Node() override;

    // The position, anchor or an ancestor changed: the translation of nodeToParent_ and the
    // world transform are recomputed at the next visit or read. (Rotation and scale keep the
    // a, b, c, d of nodeToParent_ current themselves.)
    void markTransformDirty() {
        nodeToParentDirty_ = true;
        worldDirty_ = true;
    }
    void updateLinearPart();
    void computeNodeToParent() const;
    const AffineTransform& recomputeNodeToParent() const;
    void visitChildren(Renderer& renderer, bool dirty);
    // Called after the displayed colour or opacity changed (sprites refresh vertex colours).
    virtual void displayedColorChanged() {}
    // Where a new child goes so that children stay sorted by (z, arrival).
    size_t insertionIndexFor(int localZOrder) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);

    // What a moving node's update and its visit read and write every frame comes first, next
    // to the reference count, in the node's first 128 bytes: a scene of thousands of sprites is
    // walked twice a frame (update, visit), and once the nodes outgrow the processor's caches
    // every cache line a node spreads this over is one more wait per node. The rest of the
    // node lies behind them.
    Vec2 position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;                   // degrees, clockwise
    float rotationSine_ = 0.0f;               // of rotation_, kept with it
    float rotationCosine_ = 1.0f;
    mutable bool nodeToParentDirty_ = true;   // tx, ty of nodeToParent_ must be recomputed
    bool worldDirty_ = true;                  // worldTransform_ must be recomputed at the next visit
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool running_ = false;
    // a, b, c, d always current (set with the rotation and scale); tx, ty when not dirty.
    mutable AffineTransform nodeToParent_;
    AffineTransform worldTransform_;
    Vec2 anchorInPoints_;
    Size contentSize_;
    RefVector<Node> children_;                // a visit asks whether there are any

    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    uint64_t orderOfArrival_ = 0;
    std::string name_;
    Ref* userObject_ = nullptr;
    Vec2 anchorPoint_;

    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool transitionFinished_ = false;
    bool coversVisibleArea_ = false;
    bool pinned_ = false;
    Vec2 pinFraction_;                        // of the visible size
    Vec2 pinOffset_;                          // units

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
};

}  // namespace bb
