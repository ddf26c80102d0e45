#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Backend.h"
#include "engine/core/Vec2.h"
#include "engine/host/HostBridge.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/resources/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/TempDir.h"

namespace bb {
class Node;
class Scene;
}  // namespace bb

// The game as the runner sees it, minus the window: the built asset tree on the search
// paths, a fresh SQLite store in a temporary data folder (also on the search paths, for
// fixture layouts and model files), recorded sound and host calls, the progress statics at
// their start values, and helpers to step, touch and find nodes.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // How often the recorded sound calls name this operation and file.
    int soundCalls(const std::string& op, const std::string& file) const;
    int hostCalls(const std::string& method) const;

    bb::TestDriver& driver() { return *driver_; }
    const bb::TestDriver& driver() const { return *driver_; }
    // A fresh driver whose frame has this size (the design fitted to it as at start-up).
    void useFrameSize(float width, float height);
    bb::RecordingAudioBackend& audio() { return audio_; }
    std::filesystem::path dataDir() const { return tempDir_; }
    const std::string& tempDir() const { return tempDir_; }   // the data folder, without a final '/'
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
    // The same among the nodes a player sees (the node and every ancestor visible).
    bb::Node* findShown(const std::string& name) const;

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
    TempDir data_;
    std::string tempDir_;
    std::string savedPromotionServer_;
    bb::SqliteSettingsStore settings_;
    std::optional<bb::DesktopHost> host_;
    bb::RecordingAudioBackend audio_;
    std::optional<bb::ScopedBackend<bb::SettingsBackend>> useSettings_;
    std::optional<bb::ScopedBackend<bb::HostBackend>> useHost_;
    std::optional<bb::ScopedBackend<bb::AudioBackend>> useAudio_;
    std::unique_ptr<bb::TestDriver> driver_;
};

::std::ostream& operator<<(::std::ostream& out, const GameFixture::Analytics& a);
