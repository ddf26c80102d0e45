#pragma once

#include <memory>
#include <string>

#include "engine/core/Vec2.h"

namespace bb {

class Node;
class Scene;
class NullView;
class VirtualClock;

// Drives the Director for scenario tests: a frame-sized NullView, a virtual clock of fixed
// 1/60 s frames, touches injected at world points, nodes found by name.
//
// The constructor resets the Director and fits the 1024 x 768 design to the frame the way
// the app does at start-up; the destructor resets it again, so every test starts clean.
class TestDriver {
public:
    explicit TestDriver(float frameWidth = 1024.0f, float frameHeight = 768.0f);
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
    double getTime() const;                // virtual seconds since the driver started

    // Touches at world (visible-area) points; nothing steps between them unless said.
    void touchBegan(const Vec2& point, int id = 0);
    void touchMoved(const Vec2& point, int id = 0);
    void touchEnded(const Vec2& point, int id = 0);
    void touchCancelled(const Vec2& point, int id = 0);
    void tap(const Vec2& point, int framesHeld = 1, int id = 0);   // began, frames, ended
    void drag(const Vec2& from, const Vec2& to, int moves = 8, int framesPerMove = 1, int id = 0);
    bool tapNode(const std::string& name, int framesHeld = 1);    // taps the centre of its box

    // Depth-first from the top of the drawing order: the first node with this exact name
    // that is visible (with all its ancestors). Null when none.
    Node* findNode(const std::string& name) const;
    static Node* findNodeIn(Node* root, const std::string& name);
    static Vec2 worldCenter(const Node* node);   // centre of its content box, world units

    NullView& getView() { return *view_; }
    VirtualClock& getClock() { return *clock_; }

private:
    std::unique_ptr<NullView> view_;
    std::unique_ptr<VirtualClock> clock_;
};

}  // namespace bb
