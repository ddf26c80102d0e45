/*
 * Implements the scene tree: parent and child links, transforms, inherited colour and opacity,
 * lifecycle, and the drawing walk. Children are retained by their parent and kept sorted by z
 * order, which insertion and drawing both rely on. Setters mark cached transforms as dirty and
 * visit() recomputes them on the way down, while colour and opacity are pushed to the children at
 * once. Actions, schedules and listeners live in shared services keyed by the node; onEnter()
 * resumes them, onExit() pauses them and cleanup() removes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Trig.h"
#include "engine/scene/NodeServices.h"

namespace bb {

namespace {
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// One of these characters is enough to turn a name into a pattern, so the dot in "a.png" matches
// any character there.
bool hasRegexSyntax(const std::string& text) {
    return text.find_first_of(".[]{}()*+?|^$\\") != std::string::npos;
}

// The copy retains the children, so a pause hook that removes a sibling frees nothing mid-walk.
void walkRunningTree(Node* node, void (Node::*operation)()) {
    // A node that is not running ends the walk for its whole subtree.
    if (!node->isRunning()) return;
    (node->*operation)();
    const RefVector<Node> children = node->getChildren();
    for (Node* child : children) walkRunningTree(child, operation);
}

// 255 is neutral and the result rounds down: 128 x 128 / 255 gives 64. The product is computed as
// int, so it does not overflow the byte.
uint8_t multiplyChannel(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

// Matcher for enumerateChildren: plain names compare as strings, the rest as a whole-name regex.
struct NameMatcher {
    bool literal = true;
    std::string text;
    std::regex regex;
    bool matches(const std::string& name) const {
        return literal ? name == text : std::regex_match(name, regex);
    }
};

bool enumerateDirect(const Node* node, const NameMatcher& matcher, const std::function<bool(Node*)>& callback) {
    // A callback may change the children; walk a retained copy.
    RefVector<Node> children(node->getChildren());
    for (Node* child : children)
        if (matcher.matches(child->getName()) && callback(child)) return true;
    return false;
}

// Tests all direct children before going deeper: with children A and B, and A1 under A, the order
// is A, B, A1. A callback that returns true ends the whole search.
bool enumerateRecursive(const Node* node, const NameMatcher& matcher, const std::function<bool(Node*)>& callback) {
    if (enumerateDirect(node, matcher, callback)) return true;
    RefVector<Node> children(node->getChildren());
    for (Node* child : children)
        if (enumerateRecursive(child, matcher, callback)) return true;
    return false;
}
}  // namespace

Node* Node::create() { return initAndAutorelease(new Node()); }

void Node::coverVisibleArea() {
    // The position then means the lower-left corner, while scaling and rotation still turn about
    // the middle.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(NodeServices::current().view().getVisibleSize());
    coversVisibleArea_ = true;
}

void Node::onVisibleSizeChanged(const Size& visible) {
    if (coversVisibleArea_) setContentSize(visible);
    // Pinned to fraction (1, 0) with offset (-20, 10), a node sits at x 940 when the visible width
    // is 960 and moves to 1116 when it becomes 1136.
    if (pinned_) setPosition(pinFraction_.x * visible.width + pinOffset_.x, pinFraction_.y * visible.height + pinOffset_.y);
    retain();   // a hook may remove this node
    // This node is resized before its children are told, so a child's hook can already read the
    // new size of its parent. The copy keeps the walk valid if a hook changes the list.
    const RefVector<Node> children = children_;
    for (Node* child : children) child->onVisibleSizeChanged(visible);
    release();
}

void Node::pinToVisibleArea(const Vec2& fraction, const Vec2& offset) {
    pinned_ = true;
    pinFraction_ = fraction;
    pinOffset_ = offset;
    const Size visible = NodeServices::current().view().getVisibleSize();
    setPosition(fraction.x * visible.width + offset.x, fraction.y * visible.height + offset.y);
}

long Node::s_liveCount = 0;

Node::Node() : orderOfArrival_(nextOrderOfArrival()) {
    ++s_liveCount;
    // The services are looked up once and their addresses kept. They must outlive the node, since
    // the destructor still calls all three.
    NodeServices& services = NodeServices::current();
    scheduler_ = &services.scheduler;
    actionManager_ = &services.actionManager;
    eventDispatcher_ = &services.eventDispatcher;
}

Node::~Node() {
    --s_liveCount;
    // Normally done by cleanup(); repeated here so that nothing keeps a dangling target.
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    // A child retained elsewhere outlives this node, so its back pointer is cleared before the
    // list lets go of it.
    for (Node* child : children_) child->parent_ = nullptr;
    if (userObject_) userObject_->release();
}

bool Node::init() { return true; }

// ---------- children ----------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child");   // a failed create, already reported
        return;
    }
    // A child is not moved from one parent to another: it has to be removed from the old one
    // first, otherwise the call changes nothing.
    if (child->parent_) {
        logMistake("Node::addChild: '%s' already has a parent", child->name_.c_str());
        return;
    }
    if (isDescendantOf(child)) {
        // A cycle would make every visit, search and clean-up walk forever.
        logMistake("Node::addChild: '%s' cannot be added under itself or one of its descendants",
                   child->name_.c_str());
        return;
    }
    // The child is linked, and its inherited colour and opacity are computed, before onEnter()
    // runs, so that hook sees a complete node.
    insertChild(child, localZOrder);
    child->parent_ = this;
    child->markTransformDirty();
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // A child that joins a running parent catches up on the lifecycle calls the parent has already
    // had; under a parent that is not running it waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

bool Node::isDescendantOf(const Node* ancestor) const {
    // The walk starts at this node itself, so a node counts as its own descendant and adding it to
    // itself is refused too.
    for (const Node* node = this; node; node = node->parent_)
        if (node == ancestor) return true;
    return false;
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, because addChild() may run onEnter(), which can then read the
    // tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

size_t Node::insertionIndexFor(int localZOrder) const {
    const auto& items = const_cast<RefVector<Node>&>(children_).raw();
    // Finds the place after all children of equal z, so equal ones keep their order of arrival: in
    // z orders -1, 0, 0, 3 a new 0 goes to index 3. The list must already be sorted.
    auto at = std::upper_bound(items.begin(), items.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->localZOrder_; });
    return static_cast<size_t>(at - items.begin());
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.insert(insertionIndexFor(localZOrder), child);
}

void Node::reorderChild(Node* child, int localZOrder) {
    long index = child ? children_.getIndex(child) : -1;
    if (index < 0) return;
    auto& items = children_.raw();
    // The child leaves the list before the search, so its old place cannot disturb the sorted
    // order or shift the index. Even with an unchanged z it ends up last among its equals.
    items.erase(items.begin() + index);   // keeps our reference; re-inserted below
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    size_t at = insertionIndexFor(localZOrder);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), child);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent's list is sorted by this value, so an attached node has to be moved along
        // with the change. A detached node only stores it, for a later addChild() without a z
        // order.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// The hooks run while the child is still linked, so onExit() and cleanup() can reach the parent.
// Only then is the link cut and the parent's reference dropped.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    child->retain();   // survives until the hooks below have run
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // If a hook has already taken the child out, the index is -1 and the erase is skipped.
    long now = children_.getIndex(child);   // a hook may have reordered the children
    if (now >= 0) children_.erase(static_cast<size_t>(now));
    (void)index;
    child->release();
}

// Without cleanup a removed child keeps its actions, schedules and listeners; onExit() has paused
// them if it was running, and they resume when it enters a tree again.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    long index = children_.getIndex(child);
    if (index < 0) return;   // not ours (or already removed): nothing to do
    detachChild(child, static_cast<size_t>(index), cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes the last child each time, so nothing has to shift, and reads the list afresh, so children
// removed by a hook are not touched again.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// When no child has the tag the search gives null, which removeChild() ignores.
void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match in z order; with duplicate tags
    // the others are not reported.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

bool Node::enumerateChildren(const std::string& pattern, const std::function<bool(Node*)>& callback) const {
    if (!callback || pattern.empty()) return false;
    // A leading "//" searches the whole subtree: "//enemy[0-9]+" becomes a recursive search with
    // the regex "enemy[0-9]+", while "enemy" compares direct children as plain text.
    bool recursive = pattern.compare(0, 2, "//") == 0;
    NameMatcher matcher;
    matcher.text = recursive ? pattern.substr(2) : pattern;
    matcher.literal = !hasRegexSyntax(matcher.text);
    if (!matcher.literal) {
        try {
            matcher.regex = std::regex(matcher.text);
        } catch (const std::regex_error&) {
            log("Node::enumerateChildren: pattern '%s' does not compile", pattern.c_str());
            return false;
        }
    }
    return recursive ? enumerateRecursive(this, matcher, callback) : enumerateDirect(this, matcher, callback);
}

void Node::setUserObject(Ref* object) { assignRetained(userObject_, object); }

// ---------- geometry ----------

void Node::setPosition(const Vec2& position) {
    if (position == position_) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    // The anchor in points depends on both anchor and size, so both setters recompute it: a 100 x
    // 40 node with anchor (0.5, 0.5) gets (50, 20).
    anchorInPoints_ = Vec2(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorInPoints_ = Vec2(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    updateLinearPart();
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;  // spares the sine and cosine of an unchanged angle
    rotation_ = degrees;
    // Sine and cosine, and with them the rotation and scale part of the transform, now rather
    // than at the next visit: the updates of many nodes overlap in the processor, where the
    // visit would wait for each result before it can draw.
    sinCosDegrees(degrees, rotationSine_, rotationCosine_);
    updateLinearPart();
    markTransformDirty();
}

void Node::updateLinearPart() {
    // Clockwise rotation: +x turns towards -y.
    nodeToParent_.a = rotationCosine_ * scaleX_;
    // At 90 degrees and scale 1 the sine is 1 and the cosine 0, so a = 0 and b = -1, and the point
    // (1, 0) goes to (0, -1).
    nodeToParent_.b = -rotationSine_ * scaleX_;
    nodeToParent_.c = rotationSine_ * scaleY_;
    nodeToParent_.d = rotationCosine_ * scaleY_;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

// Shared by visit() and getNodeToParentTransform(); runs for every moving node in every frame.
inline void Node::computeNodeToParent() const {
    AffineTransform& t = nodeToParent_;   // a, b, c, d are current: only the translation here
    float x = position_.x, y = position_.y;
    // Adding the anchor here cancels its subtraction below for an unscaled, unrotated node, which
    // puts the lower-left corner on the position.
    if (ignoreAnchorForPosition_) {
        x += anchorInPoints_.x;
        y += anchorInPoints_.y;
    }
    // Chooses the translation that puts the anchor on the position: position (100, 50), anchor
    // (50, 20) and scale 2 give (0, 10), and the anchor maps back to (100, 50).
    t.tx = x - (t.a * anchorInPoints_.x + t.c * anchorInPoints_.y);
    t.ty = y - (t.b * anchorInPoints_.x + t.d * anchorInPoints_.y);
    nodeToParentDirty_ = false;
}

const AffineTransform& Node::recomputeNodeToParent() const {
    computeNodeToParent();
    return nodeToParent_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Built from the parent chain rather than from worldTransform_, which is refreshed by the tree
    // walks and can lag behind moves made since the last one.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = AffineTransform::concat(t, p->getNodeToParentTransform());
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpace(const Vec2& p) const { return getWorldToNodeTransform().apply(p); }
// These two measure from the anchor instead of the lower-left corner, so (0, 0) converts to where
// the anchor lies in the world.
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + anchorInPoints_); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - anchorInPoints_; }

// ---------- colour and opacity ----------

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // The node's own value is kept apart from the displayed product, so it is not lost when a
    // parent fades out and in again.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiplyChannel(realOpacity_, parentOpacity);
    displayedColorChanged();
    // A node that does not cascade passes 255, so its children show their own opacity whatever its
    // own is.
    uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(passed);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B(multiplyChannel(realColor_.r, parentColor.r), multiplyChannel(realColor_.g, parentColor.g),
                              multiplyChannel(realColor_.b, parentColor.b));
    displayedColorChanged();
    Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // The switch affects only what the children receive; this node's own displayed opacity stays
    // as it was.
    uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(passed);
}

// ---------- actions ----------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action");
        return nullptr;
    }
    // The last argument starts the action paused on a node that is not running; the resume() in
    // onEnter() sets it going.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

// ---------- schedules ----------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare `this`, so the schedule must be gone before the node is; cleanup()
    // and the destructor both remove it.
    scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    scheduler_->schedule(callback, this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !running_, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    scheduler_->schedule(callback, this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

// ---------- lifecycle ----------

void Node::pause() {
    // Affects this node only. The children keep running unless pauseRecursively() is used.
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

void Node::pauseRecursively() { walkRunningTree(this, &Node::pause); }

void Node::resumeRecursively() { walkRunningTree(this, &Node::resume); }

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the children enter, so a child added from one of their hooks is entered by
    // addChild() straight away.
    running_ = true;
    retain();   // a hook may remove this node
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_.at(i);
        // Such a child is already running when the loop reaches it, and the test keeps it from
        // entering twice.
        if (!child->running_) child->onEnter();
    }
    resume();
    release();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    retain();
    for (size_t i = 0; i < children_.size(); ++i) children_.at(i)->onEnterTransitionDidFinish();
    release();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so actions and schedules started on this node from their
    // hooks begin paused.
    running_ = false;
    transitionFinished_ = false;
    retain();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_.at(i);
        if (child->running_) child->onExit();
    }
    release();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher_->removeEventListenersForTarget(this);
    // Goes down the whole subtree whether or not the nodes are running; the children stay
    // attached.
    for (size_t i = 0; i < children_.size(); ++i) children_.at(i)->cleanup();
}

// ---------- drawing ----------

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty) {
    if (!visible_) {
        // The children need no mark of their own: once this node is shown, its dirty state is
        // passed down and they recompute with it.
        if (parentDirty) worldDirty_ = true;   // catch up when shown again
        return;
    }
    const bool dirty = parentDirty || worldDirty_;
    if (dirty) {
        if (nodeToParentDirty_) computeNodeToParent();
        // The local transform applies first and the parent's second. The local matrix is rebuilt
        // only if this node itself changed, not when just an ancestor moved.
        worldTransform_ = AffineTransform::concat(nodeToParent_, parentWorld);
        worldDirty_ = false;
    }
    // Leaves (most sprites) draw straight away, without the walk over the children.
    if (children_.empty()) {
        draw(renderer, worldTransform_);
        return;
    }
    visitChildren(renderer, dirty);
}

void Node::visitChildren(Renderer& renderer, bool dirty) {
    // Indices and a fresh size on every step: a child's visit or draw may add or remove nodes.
    const std::vector<Node*>& children = children_.raw();
    size_t i = 0;
    for (; i < children.size(); ++i) {
        Node* child = children[i];
        // The list is sorted, so the first child with z 0 or more ends the part behind this node.
        // With z orders -1, 0, 2 the drawing order is -1, the node itself, 0, 2.
        if (child->localZOrder_ >= 0) break;
        child->visit(renderer, worldTransform_, dirty);
    }
    draw(renderer, worldTransform_);
    for (; i < children.size(); ++i) children[i]->visit(renderer, worldTransform_, dirty);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Walks like visit() but draws nothing. It clears the same flags, so a visit() that follows
// without further changes reuses these transforms.
void Node::updateWorldTransforms(const AffineTransform& parentWorld, bool parentDirty) {
    if (!visible_) {
        if (parentDirty) worldDirty_ = true;
        return;
    }
    bool dirty = parentDirty || worldDirty_;
    if (dirty) worldTransform_ = AffineTransform::concat(getNodeToParentTransform(), parentWorld);
    worldDirty_ = false;
    for (Node* child : children_) child->updateWorldTransforms(worldTransform_, dirty);
}

}  // namespace bb
