#include "app/HeadlessRunner.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <variant>

#include "app/GateReader.h"
#include "app/RunnerVerbs.h"
#include "app/SceneInspector.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/StopRequest.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Resident memory of this process in kB (VmRSS), 0 when it cannot be read.
long residentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    }
    std::fclose(status);
    return kb;
}

// CPU time of this thread in ms: a frame's own work (update, drawing calls), without the
// waits of a busy machine or the offscreen rasteriser's worker threads.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest a soak's report waits for its game's next restart (virtual seconds).
constexpr float kSoakReportWaitSeconds = 600.0f;

// The least of the last values minus the least of the first: a quarter of them at each end,
// and at least `ends`. What the process holds at a restart is not one level: the restart after a
// game over that showed the interstitial sits 1.5-6 MB above the others, so a few restarts at
// the end could all be high ones and show that step as growth; a quarter of an hour's restarts
// always holds low ones too, and a leak raises those as well.
long growthOfLeast(const std::vector<long>& values, size_t ends) {
    const size_t window = std::max<size_t>(1, std::min(std::max(ends, values.size() / 4), values.size() / 2));
    const long first = *std::min_element(values.begin(), values.begin() + static_cast<long>(window));
    const long last = *std::min_element(values.end() - static_cast<long>(window), values.end());
    return last - first;
}

int framesFor(float seconds) {
    return static_cast<int>(std::lround(seconds / HeadlessRunner::kFrameSeconds));
}

// Whether a screenshot reads the frame in front of commands[from] before any later frame is
// stepped: that frame must be drawn before the touch at `from` changes the scene.
bool screenshotBeforeNextFrame(const std::vector<RunnerCommand>& commands, size_t from) {
    for (size_t i = from; i < commands.size() && !commands[i].verb->stepsFrames; ++i) {
        if (std::holds_alternative<runner::Screenshot>(commands[i].action)) return true;
    }
    return false;
}

}  // namespace

HeadlessRunner::HeadlessRunner(bb::Director* director, ScreenshotFn screenshot)
    : m_director(director), m_driver(*director), m_screenshot(std::move(screenshot)) {}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::autoplayFrame() {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    rusage usageStart{};
    getrusage(RUSAGE_THREAD, &usageStart);
    m_autoPlayer->playFrame();
    const double cpuMs = threadCpuMs() - cpuStart;
    rusage usageEnd{};
    getrusage(RUSAGE_THREAD, &usageEnd);
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (m_soak.marked) {
        ++m_soak.frames;
        m_soak.frameMs.add(cpuMs);
        m_soak.maxFrameWallMs = std::max(m_soak.maxFrameWallMs, wallMs);
        if (cpuMs > kSlowFrameMs) logSlowFrame(cpuMs, wallMs, usageStart, usageEnd);
        countPixels();
    }
    if (m_autoPlayer->restarts() == m_soak.lastRestarts) return;
    m_soak.lastRestarts = m_autoPlayer->restarts();
    m_soak.framesAtLastRestart = m_soak.frames;
    if (m_soak.markPending && m_autoPlayer->restarts() >= 2) {
        m_soak.markPending = false;
        m_soak.marked = true;
        m_soak.frameMs.clear();
        m_soak.maxFrameWallMs = 0;
        m_soak.pixelsSum = m_soak.pixelsMost = 0;
        m_soak.framesDrawn = 0;
    }
    if (!m_soak.marked) return;
    m_soak.liveAtRestarts.push_back(bb::Node::getLiveCount());
    m_soak.rssKbAtRestarts.push_back(residentKilobytes());
}

void HeadlessRunner::countPixels() {
    const bb::Renderer* renderer = m_director->getRenderer();
    if (!renderer || !m_director->isDrawingEveryFrame() || renderer->screenPixels() <= 0) return;
    const double screens = renderer->filledPixels().total() / renderer->screenPixels();
    m_soak.pixelsSum += screens;
    m_soak.pixelsMost = std::max(m_soak.pixelsMost, screens);
    ++m_soak.framesDrawn;
}

// One line per slow frame, with where it fell in its round, so a soak's worst frame can be
// traced to what the game was doing (a restart, a dialog, a wave) rather than guessed at.
void HeadlessRunner::logSlowFrame(double cpuMs, double wallMs, const rusage& before, const rusage& after) const {
    auto ms = [](const timeval& a, const timeval& b) {
        return static_cast<double>(b.tv_sec - a.tv_sec) * 1000.0 + static_cast<double>(b.tv_usec - a.tv_usec) / 1000.0;
    };
    std::fprintf(stderr,
                 "soak: slow frame %ld: %.2f ms main thread (%.2f user, %.2f system, %ld page faults, %ld switches), "
                 "%.2f ms wall, %ld frames after restart %d\n",
                 m_soak.frames, cpuMs, ms(before.ru_utime, after.ru_utime), ms(before.ru_stime, after.ru_stime),
                 after.ru_minflt - before.ru_minflt, after.ru_nivcsw - before.ru_nivcsw, wallMs,
                 m_soak.frames - m_soak.framesAtLastRestart, m_soak.lastRestarts);
}

bool HeadlessRunner::play(const runner::Autoplay& cmd, std::string& problem) {
    const float seconds = cmd.seconds;
    const bool once = cmd.once;
    if (!m_autoPlayer) m_autoPlayer = std::make_unique<AutoPlayer>(m_driver);
    if (m_autoPlayer->detect() == AutoPlayer::Game::None) {
        problem = "autoplay: no mini-game on screen (no battle weapon, gallery target or plane game)";
        return false;
    }
    const int overBefore = m_autoPlayer->gamesOver();
    for (int frame = framesFor(seconds); frame > 0 && !bb::StopRequest::requested(); --frame) {
        if (once) m_autoPlayer->setRestarting(false);
        autoplayFrame();
        if (once && m_autoPlayer->gamesOver() > overBefore) break;
    }
    m_autoPlayer->setRestarting(true);
    m_autoPlayer->liftFinger();
    if (bb::StopRequest::requested()) return true;   // the caller reports the signal
    if (!once || m_autoPlayer->gamesOver() > overBefore) return true;
    problem = "autoplay: the game was not over after " + std::to_string(seconds) + " s";
    return false;
}

bool HeadlessRunner::play(const runner::ExpectScore& cmd, std::string& problem) {
    const int least = cmd.least;
    int score = m_autoPlayer ? m_autoPlayer->bestScore() : -1;
    AutoPlayer reader(m_driver);
    score = std::max(score, reader.scoreOnScreen());
    if (score >= least) return true;
    problem = score < 0 ? "no score on screen and no autoplay before"
                        : "the score is " + std::to_string(score) + ", expected at least " + std::to_string(least);
    return false;
}

// Plays on to the game's next restart, so the two moments compared are alike; when no game
// has ended since the mark (a short soak), on until one has and the mark is taken, and then to
// the restart after that.
bool HeadlessRunner::play(const runner::SoakReport& cmd, std::string& problem) {
    const std::string& name = cmd.name;
    if (!m_autoPlayer || (!m_soak.marked && !m_soak.markPending)) {
        problem = "soak-report: no soak-mark before";
        return false;
    }
    const int restartsBefore = m_autoPlayer->restarts();
    auto compared = [&] {
        return m_soak.marked && m_soak.liveAtRestarts.size() >= 2 && m_autoPlayer->restarts() > restartsBefore;
    };
    for (int frame = framesFor(kSoakReportWaitSeconds); frame > 0 && !compared() && !bb::StopRequest::requested(); --frame)
        autoplayFrame();
    m_autoPlayer->liftFinger();
    if (bb::StopRequest::requested()) return true;   // the caller reports the signal
    if (!compared()) {
        problem = "soak-report: no two games ended within " + std::to_string(static_cast<int>(kSoakReportWaitSeconds)) + " s";
        return false;
    }
    std::printf("figure soak_%s_node_growth %ld nodes\n", name.c_str(), growthOfLeast(m_soak.liveAtRestarts, kSoakWindow));
    std::printf("figure soak_%s_rss_growth_kb %ld kB\n", name.c_str(), growthOfLeast(m_soak.rssKbAtRestarts, kSoakWindow));
    std::printf("figure soak_%s_max_frame_ms %.2f ms\n", name.c_str(), m_soak.frameMs.worstMs());
    std::printf("figure soak_%s_p99_frame_ms %.2f ms\n", name.c_str(), m_soak.frameMs.percentileMs(0.99));
    std::printf("figure soak_%s_max_frame_wall_ms %.2f ms\n", name.c_str(), m_soak.maxFrameWallMs);
    if (m_soak.framesDrawn > 0) {
        std::printf("figure soak_%s_mean_pixels_over_screen %.3f screens\n", name.c_str(),
                    m_soak.pixelsSum / static_cast<double>(m_soak.framesDrawn));
        std::printf("figure soak_%s_max_pixels_over_screen %.3f screens\n", name.c_str(), m_soak.pixelsMost);
    }
    std::printf("soak_%s games %d, best score %d\n", name.c_str(), m_autoPlayer->gamesOver(), m_autoPlayer->bestScore());
    std::fflush(stdout);
    return true;
}

bool HeadlessRunner::run(const RunnerScript& script, std::string& error) {
    // A caller mistake the game makes while a script plays fails the script at the command
    // during which it happened, as it fails a unit test.
    std::string mistake;
    bb::MistakeHandler previous;
    previous = bb::setMistakeHandler([&mistake, &previous](const std::string& line) {
        if (mistake.empty()) mistake = line;
        if (previous) previous(line);   // a test binary's handler still hears it
    });
    const bool ok = playCommands(script, mistake, error);
    bb::setMistakeHandler(std::move(previous));
    return ok;
}

bool HeadlessRunner::playCommands(const RunnerScript& script, const std::string& mistake, std::string& error) {
    // The first frame enters and draws the first scene before any command looks at it.
    m_driver.stepFrames(1);
    m_director->drawLastFrame();
    if (m_firstFrameHook) m_firstFrameHook();
    if (!mistake.empty()) {
        error = "start-up: caller mistake: " + mistake;
        return false;
    }
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const RunnerCommand& cmd = script.commands[i];
        // Frames are drawn only when looked at; a touch line changes the scene between frames.
        if (std::holds_alternative<runner::Touch>(cmd.action) && screenshotBeforeNextFrame(script.commands, i))
            m_director->drawLastFrame();
        std::string problem;
        const bool done = cmd.verb->run(*this, cmd.action, problem);
        if (bb::StopRequest::requested()) {
            error = "line " + std::to_string(cmd.line) + " (" + cmd.text + "): stopped by signal " +
                    std::to_string(bb::StopRequest::signalNumber());
            return false;
        }
        if (!done || !mistake.empty()) {
            if (problem.empty()) problem = "caller mistake: " + mistake;
            error = "line " + std::to_string(cmd.line) + " (" + cmd.text + "): " + problem;
            return false;
        }
        if (m_quit) break;
    }
    return true;
}

bool HeadlessRunner::waitForNetwork(float realSeconds) {
    // The virtual clock runs far ahead of real transfers: frames are stepped, with real time
    // let pass, until nothing sent is unanswered for a few frames in a row (an answer may
    // send the next request, as the promotion picture queue does).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
    int quietFrames = 0;
    while (quietFrames < kQuietFrames && !bb::StopRequest::requested()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        m_driver.stepFrames(1);
        quietFrames = bb::HttpClient::getInstance()->pendingCount() == 0 ? quietFrames + 1 : 0;
        if (quietFrames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool HeadlessRunner::locate(const runner::Target& target, bb::Vec2& world, std::string& problem) {
    if (!target.byName()) {
        world = m_director->getVisibleOrigin() + target.point;
        return true;
    }
    bb::Node* node = m_driver.findNode(target.name);
    if (!node) {
        problem = "no visible node named '" + target.name + "'";
        return false;
    }
    world = bb::TestDriver::worldCenter(node);
    return true;
}

bool HeadlessRunner::writeFile(const std::string& path, const std::string& text, std::string& problem) {
    if (bb::FileUtils::getInstance()->writeStringToFile(text, path)) return true;
    problem = "cannot write " + path;
    return false;
}

bool HeadlessRunner::play(const runner::Wait& cmd, std::string&) {
    // Frame by frame, so that a signal ends an hour-long wait at the next frame.
    for (int frame = framesFor(cmd.seconds); frame > 0 && !bb::StopRequest::requested(); --frame) m_driver.stepFrames(1);
    return true;
}

bool HeadlessRunner::play(const runner::WaitNetwork& cmd, std::string& problem) {
    if (waitForNetwork(cmd.seconds)) return true;
    problem = "HTTP requests still unanswered after " + std::to_string(cmd.seconds) + " s";
    return false;
}

// Every touch command ends with one frame, so a screenshot taken next shows what it did.
bool HeadlessRunner::touchAt(const runner::Target& target, void (bb::TestDriver::*touch)(const bb::Vec2&, int),
                             std::string& problem) {
    bb::Vec2 at;
    if (!locate(target, at, problem)) return false;
    (m_driver.*touch)(at, 0);
    m_driver.stepFrames(1);
    return true;
}

bool HeadlessRunner::play(const runner::Tap& cmd, std::string& problem) {
    bb::Vec2 at;
    if (!locate(cmd.at, at, problem)) return false;
    m_driver.tap(at);
    m_driver.stepFrames(1);
    return true;
}

bool HeadlessRunner::play(const runner::Press& cmd, std::string& problem) {
    return touchAt(cmd.at, &bb::TestDriver::touchBegan, problem);
}

bool HeadlessRunner::play(const runner::Move& cmd, std::string& problem) {
    return touchAt(cmd.at, &bb::TestDriver::touchMoved, problem);
}

bool HeadlessRunner::play(const runner::Release& cmd, std::string& problem) {
    return touchAt(cmd.at, &bb::TestDriver::touchEnded, problem);
}

bool HeadlessRunner::play(const runner::Drag& cmd, std::string& problem) {
    bb::Vec2 from, to;
    if (!locate(cmd.from, from, problem) || !locate(cmd.to, to, problem)) return false;
    m_driver.drag(from, to, std::max(1, framesFor(cmd.seconds)));
    m_driver.stepFrames(1);
    return true;
}

bool HeadlessRunner::play(const runner::Touch& cmd, std::string&) {
    // Added in double: the recorded difference gives back the very float that was touched.
    const bb::Vec2 origin = m_director->getVisibleOrigin();
    const bb::Vec2 world(static_cast<float>(origin.x + cmd.x), static_cast<float>(origin.y + cmd.y));
    switch (cmd.phase) {
        case runner::TouchPhase::Began: m_driver.touchBegan(world, cmd.id); break;
        case runner::TouchPhase::Moved: m_driver.touchMoved(world, cmd.id); break;
        case runner::TouchPhase::Ended: m_driver.touchEnded(world, cmd.id); break;
        case runner::TouchPhase::Cancelled: m_driver.touchCancelled(world, cmd.id); break;
    }
    return true;
}

bool HeadlessRunner::play(const runner::Screenshot& cmd, std::string& problem) {
    m_director->drawLastFrame();
    if (m_screenshot && m_screenshot(cmd.file)) return true;
    problem = "cannot save the screenshot " + cmd.file;
    return false;
}

bool HeadlessRunner::play(const runner::Dump& cmd, std::string& problem) {
    return writeFile(cmd.file, SceneInspector::dumpJson(m_director->getRunningScene()), problem);
}

bool HeadlessRunner::play(const runner::Expect& cmd, std::string& problem) {
    if (m_driver.isOnScreen(m_driver.findNode(cmd.name))) return true;
    problem = "no visible node named '" + cmd.name + "' on screen";
    return false;
}

bool HeadlessRunner::play(const runner::Quit&, std::string&) {
    m_quit = true;
    return true;
}

bool HeadlessRunner::play(const runner::Resize& cmd, std::string& problem) {
    if (!m_resize) {
        problem = "resize: this run has no view to resize";
        return false;
    }
    m_resize(cmd.width, cmd.height);
    m_driver.stepFrames(1);   // the frame in which the screen shows its new fit
    return true;
}

bool HeadlessRunner::play(const runner::SoakMark&, std::string& problem) {
    if (!m_autoPlayer) {
        problem = "soak-mark: no autoplay before";
        return false;
    }
    m_soak.markPending = true;
    return true;
}

bool HeadlessRunner::play(const runner::Gate& cmd, std::string& problem) {
    if (!GateReader::answer(m_driver, cmd.answer, problem)) return false;
    m_driver.stepFrames(1);
    return true;
}
