/*
 * Drives a Director by hand: it steps frames, sends touches to the event dispatcher and finds
 * nodes by name to tap them. Built from a frame size, it owns a NullView and a VirtualClock and
 * resets the Director at both ends of its life; built around an existing Director, it owns neither
 * and adds up the stepped time itself. Taps and drags step frames between their touches, so the
 * scene runs while the finger is down.
 */
#include "engine/testing/TestDriver.h"

#include <cmath>

#include "engine/core/AffineTransform.h"
#include "engine/core/Log.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/StopRequest.h"
#include "engine/video/View.h"
#include "engine/scene/Scene.h"

namespace bb {

namespace {

// Reverse drawing order: children with z >= 0 (drawn after the node, last one on top), the
// node itself, then children with z < 0 (drawn before it), each run from its end.
Node* findTopmost(Node* node, const std::string& name, TestDriver::Hidden hidden) {
    const auto& children = node->getChildren();
    size_t i = children.size();
    // Relies on children being sorted by z. With z of -1, 0 and 2 this loop visits 2 and 0 and
    // stops at i = 1; the node itself follows, and the last loop takes -1.
    for (; i > 0 && children.at(i - 1)->getLocalZOrder() >= 0; --i)
        if (Node* found = findTopmost(children.at(i - 1), name, hidden)) return found;
    // A hidden match does not end the search: another node of the same name further down may still
    // be shown.
    if (node->getName() == name && (hidden == TestDriver::Hidden::Included || TestDriver::isShown(node))) return node;
    for (; i > 0; --i)
        if (Node* found = findTopmost(children.at(i - 1), name, hidden)) return found;
    return nullptr;
}

}  // namespace

TestDriver::TestDriver(float frameWidth, float frameHeight)
    : director_(Director::getInstance()),
      view_(std::make_unique<NullView>(frameWidth, frameHeight)),
      clock_(std::make_unique<VirtualClock>()) {
    director_->reset();
    view_->setDesignResolutionSize(1024.0f, 768.0f, View::policyForFrame(view_->getFrameSize()));
    director_->setView(view_.get());
    director_->setClock(clock_.get());
    director_->setAnimationInterval(1.0f / 60.0f);
}

TestDriver::TestDriver(Director& director) : director_(&director) {}

TestDriver::~TestDriver() {
    // view_ is set only when the driver made its own, so a borrowed Director keeps running. The
    // reset happens while view_ and clock_ still exist, as members are destroyed after this body.
    if (view_) director_->reset();
}

Scene* TestDriver::runScene(Scene* scene) {
    if (!director_->getRunningScene()) {
        director_->runWithScene(scene);
    } else {
        director_->replaceScene(scene);
        // The replacement gets one frame before the running scene is read back for the caller.
        stepFrames(1);
    }
    return director_->getRunningScene();
}

Scene* TestDriver::runNode(Node* node) {
    Scene* scene = Scene::create();
    scene->addChild(node);
    return runScene(scene);
}

Scene* TestDriver::getScene() const { return director_->getRunningScene(); }

void TestDriver::stepFrames(int frames) {
    // Read once per call, so an interval changed by the scene applies from the next call on.
    const float interval = director_->getAnimationInterval();
    for (int i = 0; i < frames; ++i) {
        if (clock_) {
            director_->stepFrame(clock_->nextFrame(interval));
        } else {
            director_->stepFrame(interval);
            stepped_ += interval;
        }
    }
}

// Rounds up to whole frames: at 60 frames a second, 0.02 s is 1.2 frames and steps 2.
void TestDriver::stepSeconds(float seconds) {
    float interval = getFrameInterval();
    // A hair under a whole frame still counts as that frame (1.0 s = 60 frames, not 61).
    int frames = static_cast<int>(std::ceil(seconds / interval - 1e-4f));
    // Zero or negative seconds step nothing.
    stepFrames(frames > 0 ? frames : 0);
}

float TestDriver::getFrameInterval() const { return director_->getAnimationInterval(); }
double TestDriver::getTime() const { return clock_ ? clock_->now() : stepped_; }

void TestDriver::touchBegan(const Vec2& p, int id) {
    director_->getEventDispatcher()->dispatchTouch(TouchPhase::Began, id, p);
}
void TestDriver::touchMoved(const Vec2& p, int id) {
    director_->getEventDispatcher()->dispatchTouch(TouchPhase::Moved, id, p);
}
void TestDriver::touchEnded(const Vec2& p, int id) {
    director_->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, id, p);
}
void TestDriver::touchCancelled(const Vec2& p, int id) {
    director_->getEventDispatcher()->dispatchTouch(TouchPhase::Cancelled, id, p);
}

// With framesHeld at 0 both touches fall between the same two frames. No frame follows the
// release, so the caller steps on to see what it causes.
void TestDriver::tap(const Vec2& p, int framesHeld, int id) {
    touchBegan(p, id);
    stepFrames(framesHeld);
    touchEnded(p, id);
}

void TestDriver::drag(const Vec2& from, const Vec2& to, int moves, int id) {
    // At least one move is made, which also keeps the division below away from zero.
    if (moves < 1) moves = 1;
    touchBegan(from, id);
    // A stop signal ends an hour-long drag at the next frame; the finger still lifts.
    for (int i = 1; i <= moves && !StopRequest::requested(); ++i) {
        stepFrames(1);
        // Spaced evenly and ending on `to`: 4 moves from x = 0 to 100 touch 25, 50, 75 and 100.
        touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), id);
    }
    if (!StopRequest::requested()) stepFrames(1);
    touchEnded(to, id);
}

bool TestDriver::tapNode(const std::string& name, int framesHeld) {
    Node* node = findNode(name);
    if (!node) {
        log("TestDriver::tapNode: no visible node named '%s'", name.c_str());
        return false;
    }
    // The centre is taken once, before the touch; a node that moves during the hold is not
    // followed. True means the tap was sent, not that something reacted to it.
    tap(worldCenter(node), framesHeld);
    return true;
}

bool TestDriver::tapNode(const Node* node, int framesHeld) {
    if (!node) {
        log("TestDriver::tapNode: no node to tap");
        return false;
    }
    if (!isShown(node)) {
        log("TestDriver::tapNode: '%s' is hidden", node->getName().c_str());
        return false;
    }
    tap(worldCenter(node), framesHeld);
    return true;
}

Node* TestDriver::findNode(const std::string& name, Hidden hidden) const { return findNodeIn(getScene(), name, hidden); }

Node* TestDriver::findNodeIn(Node* root, const std::string& name, Hidden hidden) {
    return root ? findTopmost(root, name, hidden) : nullptr;
}

bool TestDriver::isShown(const Node* node) {
    // One invisible ancestor hides the node whatever its own flag says; a null node skips the loop
    // and counts as not shown.
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

bool TestDriver::isOnScreen(const Node* node) const {
    // isShown() goes first because it turns away null, which worldBox() would dereference.
    return isShown(node) && worldBox(node).intersectsRect(director_->getVisibleRect());
}

Rect TestDriver::worldBox(const Node* node) {
    const Size& size = node->getContentSize();
    // Covers the node's own content size only; children reaching beyond it do not widen the box.
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// Taken from the box and not from the node's position, so the anchor point does not shift it.
Vec2 TestDriver::worldCenter(const Node* node) {
    const Rect box = worldBox(node);
    return Vec2(box.getMidX(), box.getMidY());
}

}  // namespace bb
