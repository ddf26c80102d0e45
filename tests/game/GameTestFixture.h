#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/host/HostBridge.h"
#include "tests/game/GameFixture.h"

namespace bb {
class Node;
class Scene;
}  // namespace bb

// The game fixture plus what the building tests share: the data folder also on the search
// paths (for fixture layouts and model files), the progress statics at their start values,
// and helpers to step, touch and find nodes.
class GameTestFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& tempDir() const { return tempDir_; }   // the data folder
    // Compiles a layout source into tempDir()/name, reachable by its bare name.
    void writeLayout(const std::string& name, const std::string& source);
    void writeFile(const std::string& name, const std::string& text);

    void runScene(bb::Scene* scene);        // shown at once (one frame is stepped)
    bb::Scene* runningScene() const;
    void advance(float seconds);            // whole frames of 1/60 s
    void advanceFrames(int frames);

    void touchDown(const bb::Vec2& world);
    void touchMove(const bb::Vec2& world);
    void touchUp(const bb::Vec2& world);
    // Gestures and lookups are the TestDriver's (engine/testing/TestDriver.h: its rules for
    // finding and for the frames between touch events); touchDown/Move/Up step nothing.
    void drag(const bb::Vec2& from, const bb::Vec2& to);   // 4 moves
    // A quick tap at the centre of its world box (press and release between the same two
    // frames); the node must be shown.
    void tapNode(const bb::Node* node);

    // The topmost node of that name in the running scene, shown or hidden, or null.
    bb::Node* find(const std::string& name) const;
    template <typename T>
    T* find(const std::string& name) const { return dynamic_cast<T*>(find(name)); }

    static bb::Vec2 worldCentre(const bb::Node* node);

public:
    // (action, label, value) of every analytics call so far.
    struct Analytics {
        std::string action;
        std::string label;
        int value;
        bool operator==(const Analytics& o) const { return action == o.action && label == o.label && value == o.value; }
    };
    std::vector<Analytics> analyticsCalls() const;

protected:

    static constexpr float kFrame = 1.0f / 60.0f;

private:
    std::string tempDir_;
    std::string savedPromotionServer_;
};

::std::ostream& operator<<(::std::ostream& out, const GameTestFixture::Analytics& a);
