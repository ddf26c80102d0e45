#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/SceneInspector.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/StopRequest.h"
#include "engine/scene/Scene.h"

namespace {

int framesFor(float seconds) {
    return static_cast<int>(std::lround(seconds / HeadlessRunner::kFrameSeconds));
}

}  // namespace

HeadlessRunner::HeadlessRunner(bb::Director* director, ScreenshotFn screenshot)
    : m_director(director), m_driver(*director), m_screenshot(std::move(screenshot)) {}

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
    if (m_firstFrameHook) m_firstFrameHook();
    if (!mistake.empty()) {
        error = "start-up: caller mistake: " + mistake;
        return false;
    }
    for (const RunnerCommand& cmd : script.commands) {
        std::string problem;
        const bool done = execute(cmd, problem);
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
    while (quietFrames < kQuietFrames) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        m_driver.stepFrames(1);
        quietFrames = bb::HttpClient::getInstance()->pendingCount() == 0 ? quietFrames + 1 : 0;
        if (quietFrames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bb::Vec2 HeadlessRunner::toWorld(const bb::Vec2& point) const { return m_director->getVisibleOrigin() + point; }

bool HeadlessRunner::resolve(const std::string& name, bb::Vec2& world, std::string& problem) {
    bb::Node* node = m_driver.findNode(name);
    if (!node) {
        problem = "no visible node named '" + name + "'";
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

bool HeadlessRunner::execute(const RunnerCommand& cmd, std::string& problem) {
    using K = RunnerCommand::Kind;
    bb::Vec2 a = toWorld(bb::Vec2(cmd.x1, cmd.y1));
    bb::Vec2 b = toWorld(bb::Vec2(cmd.x2, cmd.y2));
    switch (cmd.kind) {
        case K::Wait:
            // Frame by frame, so that a signal ends an hour-long wait at the next frame.
            for (int frame = framesFor(cmd.seconds); frame > 0 && !bb::StopRequest::requested(); --frame)
                m_driver.stepFrames(1);
            return true;
        case K::WaitNetwork:
            if (waitForNetwork(cmd.seconds)) return true;
            problem = "HTTP requests still unanswered after " + std::to_string(cmd.seconds) + " s";
            return false;
        // Every touch command ends with one frame, so a screenshot taken next shows what it did.
        case K::Tap:
            if (cmd.byName() && !resolve(cmd.name, a, problem)) return false;
            m_driver.tap(a);
            m_driver.stepFrames(1);
            return true;
        case K::Press:
            if (cmd.byName() && !resolve(cmd.name, a, problem)) return false;
            m_driver.touchBegan(a);
            m_driver.stepFrames(1);
            return true;
        case K::Move:
            if (cmd.byName() && !resolve(cmd.name, a, problem)) return false;
            m_driver.touchMoved(a);
            m_driver.stepFrames(1);
            return true;
        case K::Release:
            if (cmd.byName() && !resolve(cmd.name, a, problem)) return false;
            m_driver.touchEnded(a);
            m_driver.stepFrames(1);
            return true;
        case K::Drag:
            if (cmd.byName() && (!resolve(cmd.name, a, problem) || !resolve(cmd.name2, b, problem))) return false;
            m_driver.drag(a, b, std::max(1, framesFor(cmd.seconds)));
            m_driver.stepFrames(1);
            return true;
        case K::Screenshot:
            if (m_screenshot && m_screenshot(cmd.file)) return true;
            problem = "cannot save the screenshot " + cmd.file;
            return false;
        case K::Dump:
            return writeFile(cmd.file, SceneInspector::dumpJson(m_director->getRunningScene()), problem);
        case K::Expect:
            if (m_driver.isOnScreen(m_driver.findNode(cmd.name))) return true;
            problem = "no visible node named '" + cmd.name + "' on screen";
            return false;
        case K::Quit:
            m_quit = true;
            return true;
    }
    return true;
}
