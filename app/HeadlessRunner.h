#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/FrameTimeHistogram.h"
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
struct rusage;

class HeadlessRunner {
public:
    using ScreenshotFn = std::function<bool(const std::string& path)>;

    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    HeadlessRunner(bb::Director* director, ScreenshotFn screenshot);
    ~HeadlessRunner();

    // Runs every command; false with `error` naming the failing line. A caller mistake
    // (bb::logMistake) during a command fails the run at that command; a stop signal
    // (bb::StopRequest) ends it within a frame.
    bool run(const RunnerScript& script, std::string& error);

    // `resize WxH`: gives the view that frame size the way a window resize or a rotation
    // does (the application object re-fits the running screen). Without it the verb fails.
    using ResizeFn = std::function<void(int width, int height)>;
    void setResizer(ResizeFn resize) { m_resize = std::move(resize); }

    // Called once after the first frame has been drawn (start-up measurements).
    void setFirstFrameHook(std::function<void()> hook) { m_firstFrameHook = std::move(hook); }

    // One command each, as the verb table (app/RunnerVerbs.h) plays them; false with `problem`.
    bool play(const runner::Wait& cmd, std::string& problem);
    bool play(const runner::WaitNetwork& cmd, std::string& problem);
    bool play(const runner::Tap& cmd, std::string& problem);
    bool play(const runner::Press& cmd, std::string& problem);
    bool play(const runner::Move& cmd, std::string& problem);
    bool play(const runner::Release& cmd, std::string& problem);
    bool play(const runner::Drag& cmd, std::string& problem);
    bool play(const runner::Touch& cmd, std::string& problem);
    bool play(const runner::Screenshot& cmd, std::string& problem);
    bool play(const runner::Dump& cmd, std::string& problem);
    bool play(const runner::Expect& cmd, std::string& problem);
    bool play(const runner::Quit& cmd, std::string& problem);
    bool play(const runner::Resize& cmd, std::string& problem);
    bool play(const runner::Autoplay& cmd, std::string& problem);
    bool play(const runner::Gate& cmd, std::string& problem);
    bool play(const runner::ExpectScore& cmd, std::string& problem);
    bool play(const runner::SoakMark& cmd, std::string& problem);
    bool play(const runner::SoakReport& cmd, std::string& problem);

private:
    bool playCommands(const RunnerScript& script, const std::string& mistake, std::string& error);
    // The target's world point: a script point is a visible-area point, a name its node's centre.
    bool locate(const runner::Target& target, bb::Vec2& world, std::string& problem);
    // One touch event of the first finger at the target, then one frame.
    bool touchAt(const runner::Target& target, void (bb::TestDriver::*touch)(const bb::Vec2&, int), std::string& problem);
    // Steps frames until no HTTP request is unanswered for kQuietFrames frames in a row;
    // false when that takes more than `realSeconds` of wall-clock time.
    bool waitForNetwork(float realSeconds);
    static constexpr int kQuietFrames = 3;
    bool writeFile(const std::string& path, const std::string& text, std::string& problem);
    void autoplayFrame();
    void countPixels();   // the frame just drawn, into the soak's pixel figures
    void logSlowFrame(double cpuMs, double wallMs, const rusage& before, const rusage& after) const;

    // A long autoplay run compares the process at restarts of its game (the same moment of
    // two games; the first game, opened from the selection screen, is not like the others):
    // the fewest live nodes and the least resident memory over the first few and over the
    // last few restarts (a game leaves a varying handful of nodes to the next one's start, and
    // now and then a picture still shown, several MB, at that moment); and the slowest frame
    // in between. A leak raises the least as well.
    struct Soak {
        bool markPending = false;   // start counting at the next restart
        bool marked = false;
        std::vector<long> liveAtRestarts;
        std::vector<long> rssKbAtRestarts;
        FrameTimeHistogram frameMs;  // the main thread's CPU time per frame
        double maxFrameWallMs = 0;   // wall time, waits of a busy machine included
        // What the rasteriser filled in the frames drawn, over the screen's pixels: the
        // benchmarks' busiest frames are staged, these are the frames a child plays.
        double pixelsSum = 0, pixelsMost = 0;
        long framesDrawn = 0;
        int lastRestarts = 0;
        long frames = 0;               // frames played since the mark
        long framesAtLastRestart = 0;
    };
    static constexpr size_t kSoakWindow = 5;   // restarts at each end of a soak, at least
    static constexpr double kSlowFrameMs = 8.0;   // half a refresh: worth a line in the soak log

    bb::Director* m_director;
    bb::TestDriver m_driver;
    ScreenshotFn m_screenshot;
    std::function<void()> m_firstFrameHook;
    ResizeFn m_resize;
    bool m_quit = false;
    std::unique_ptr<AutoPlayer> m_autoPlayer;   // made by the first autoplay; keeps the best score
    Soak m_soak;
};
