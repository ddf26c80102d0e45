#pragma once

#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace bb {

class Director;
class Node;
class Scene;
class NullView;
class VirtualClock;

// The one driver that finds, taps and drags: the engine and game tests and the headless runner
// all go through it, so a script and a test see the game by the same rules.
//
// Finding. The search starts at the top of the drawing order (the node drawn last, which a
// finger meets first) and the first node with exactly that name wins. A node is shown when it
// and every ancestor are visible. findNode() returns shown nodes only, as a player sees them;
// every action on a named node (tapNode, the runner's tap, drag and expect) uses it.
// findNode(name, Hidden::Included) also returns hidden nodes, for checks that something is
// hidden.
//
// Touch timing. touchBegan/Moved/Ended/Cancelled inject one event and step nothing. A gesture
// steps frames between its events and none after its last one, so the caller sees the state
// right after the release and steps on as it needs:
//   tap   = began, framesHeld frames, ended   (framesHeld 1 by default: a finger down for one
//           frame; 0 = press and release between the same two frames, a quick tap)
//   drag  = began, then per move: 1 frame, moved; then 1 frame, ended
// The headless runner adds one frame after every script command, so a screenshot taken next
// shows what the command did (docs/runner.md).
// Points are world (visible-area) points; frames are the Director's interval (1/60 s).
class TestDriver {
public:
    enum class Hidden { Excluded, Included };

    // Owns a test stage: resets the Director, gives it a frame-sized NullView and a virtual
    // clock of fixed 1/60 s frames, and fits the 1024 x 768 design to the frame the way the
    // app does at start-up. The destructor resets the Director again, so every test starts clean.
    explicit TestDriver(float frameWidth = 1024.0f, float frameHeight = 768.0f);
    // Drives a Director that someone else set up (the headless runner: its view and clock) and
    // leaves it as it is on destruction. Frames are stepped at the Director's interval.
    explicit TestDriver(Director& director);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Runs `scene` (the first scene, or a replacement that takes effect after one frame).
    Scene* runScene(Scene* scene);
    Scene* runNode(Node* node);            // wraps the node in a fresh scene
    Scene* getScene() const;

    void stepFrames(int frames);
    void stepSeconds(float seconds);       // as many whole frames as reach `seconds`
    float getFrameInterval() const;
    double getTime() const;                // seconds stepped since the driver started

    void touchBegan(const Vec2& point, int id = 0);
    void touchMoved(const Vec2& point, int id = 0);
    void touchEnded(const Vec2& point, int id = 0);
    void touchCancelled(const Vec2& point, int id = 0);

    void tap(const Vec2& point, int framesHeld = 1, int id = 0);
    void drag(const Vec2& from, const Vec2& to, int moves = 8, int id = 0);
    bool tapNode(const std::string& name, int framesHeld = 1);   // false + log line when none is shown
    bool tapNode(const Node* node, int framesHeld = 1);          // false + log line when null or hidden

    Node* findNode(const std::string& name, Hidden hidden = Hidden::Excluded) const;
    static Node* findNodeIn(Node* root, const std::string& name, Hidden hidden = Hidden::Excluded);
    static bool isShown(const Node* node);        // it and every ancestor visible
    bool isOnScreen(const Node* node) const;      // shown, and its box meets the visible area
    static Rect worldBox(const Node* node);       // its content box in world units (bounding box)
    static Vec2 worldCenter(const Node* node);    // centre of its content box, world units

    NullView* getView() { return view_.get(); }          // null when driving someone else's Director
    VirtualClock* getClock() { return clock_.get(); }    // likewise

private:
    Director* director_;
    std::unique_ptr<NullView> view_;
    std::unique_ptr<VirtualClock> clock_;
    double stepped_ = 0.0;   // seconds, when the clock is not ours
};

}  // namespace bb
