#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/TestDriver.h"

namespace bb {
class Node;
class Scene;
}  // namespace bb

// A fresh game for every test: the built resources on the game's search paths (plus a
// temporary folder for fixture files), an empty settings store, no recorded host calls,
// the progress statics at their start values and a 1024 x 768 screen on a stepped clock.
class GameTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& tempDir() const { return tempDir_; }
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
    void drag(const bb::Vec2& from, const bb::Vec2& to);   // down, a few moves, up
    void tapNode(const bb::Node* node);                    // at the centre of its world box

    // The first node of that name under the running scene (depth first), or null.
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

    bb::TestDriver& driver() { return *driver_; }

private:
    std::string tempDir_;
    std::unique_ptr<bb::TestDriver> driver_;
};

::std::ostream& operator<<(::std::ostream& out, const GameTestFixture::Analytics& a);
