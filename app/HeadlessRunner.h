#pragma once

#include <functional>
#include <string>

#include "app/RunnerScript.h"
#include "engine/core/Vec2.h"
#include "engine/testing/TestDriver.h"

namespace bb {
class Director;
}

// Plays a runner script against the running game on the virtual clock: one frame is 1/60 s,
// stepped as fast as the machine allows. Finding, tapping and dragging are the TestDriver's
// (engine/testing/TestDriver.h), so a script sees the game by the same rules as the tests;
// touches go through the same dispatcher the window feeds, so the game cannot tell a script
// from a finger.
class HeadlessRunner {
public:
    using ScreenshotFn = std::function<bool(const std::string& path)>;

    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    HeadlessRunner(bb::Director* director, ScreenshotFn screenshot);

    // Runs every command; false with `error` naming the failing line. A caller mistake
    // (bb::logMistake) during a command fails the run at that command; a stop signal
    // (bb::StopRequest) ends it within a frame.
    bool run(const RunnerScript& script, std::string& error);

    // Called once after the first frame has been drawn (start-up measurements).
    void setFirstFrameHook(std::function<void()> hook) { m_firstFrameHook = std::move(hook); }

private:
    bool playCommands(const RunnerScript& script, const std::string& mistake, std::string& error);
    bool execute(const RunnerCommand& cmd, std::string& problem);
    bb::Vec2 toWorld(const bb::Vec2& point) const;   // script points are visible-area points
    bool resolve(const std::string& name, bb::Vec2& world, std::string& problem);
    // Steps frames until no HTTP request is unanswered for kQuietFrames frames in a row;
    // false when that takes more than `realSeconds` of wall-clock time.
    bool waitForNetwork(float realSeconds);
    static constexpr int kQuietFrames = 3;
    bool writeFile(const std::string& path, const std::string& text, std::string& problem);

    bb::Director* m_director;
    bb::TestDriver m_driver;
    ScreenshotFn m_screenshot;
    std::function<void()> m_firstFrameHook;
    bool m_quit = false;
};
