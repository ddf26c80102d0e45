#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "app/SceneInspector.h"
#include "engine/input/EventDispatcher.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kTouchId = 0;

int framesFor(float seconds) {
    return static_cast<int>(std::lround(seconds / HeadlessRunner::kFrameSeconds));
}

}  // namespace

HeadlessRunner::HeadlessRunner(bb::Director* director, ScreenshotFn screenshot)
    : m_director(director), m_screenshot(std::move(screenshot)) {}

bool HeadlessRunner::run(const RunnerScript& script, std::string& error) {
    // The first frame enters and draws the first scene before any command looks at it.
    stepFrames(1);
    if (m_firstFrameHook) m_firstFrameHook();
    for (const RunnerCommand& cmd : script.commands) {
        std::string problem;
        if (!execute(cmd, problem)) {
            error = "line " + std::to_string(cmd.line) + " (" + cmd.text + "): " + problem;
            return false;
        }
        if (m_quit) break;
    }
    return true;
}

void HeadlessRunner::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_director->stepFrame(kFrameSeconds);
}

void HeadlessRunner::touch(bb::TouchPhase phase, const bb::Vec2& point) {
    const bb::Vec2 world = m_director->getVisibleOrigin() + point;
    m_director->getEventDispatcher()->dispatchTouch(phase, kTouchId, world);
}

bool HeadlessRunner::resolvePoint(const std::string& name, bb::Vec2& point, std::string& problem) {
    bb::Node* node = SceneInspector::topmostVisibleByName(m_director->getRunningScene(), name);
    if (!node) {
        problem = "no visible node named '" + name + "'";
        return false;
    }
    const bb::Rect box = SceneInspector::worldBox(node);
    point = bb::Vec2(box.getMidX(), box.getMidY()) - m_director->getVisibleOrigin();
    return true;
}

bool HeadlessRunner::drag(const bb::Vec2& from, const bb::Vec2& to, float seconds) {
    touch(bb::TouchPhase::Began, from);
    stepFrames(1);
    const int steps = std::max(1, framesFor(seconds));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touch(bb::TouchPhase::Moved, from + (to - from) * t);
        stepFrames(1);
    }
    touch(bb::TouchPhase::Ended, to);
    stepFrames(1);
    return true;
}

bool HeadlessRunner::writeFile(const std::string& path, const std::string& text, std::string& problem) {
    if (bb::FileUtils::getInstance()->writeStringToFile(text, path)) return true;
    problem = "cannot write " + path;
    return false;
}

bool HeadlessRunner::execute(const RunnerCommand& cmd, std::string& problem) {
    using K = RunnerCommand::Kind;
    bb::Vec2 a(cmd.x1, cmd.y1);
    bb::Vec2 b(cmd.x2, cmd.y2);
    switch (cmd.kind) {
        case K::Wait:
            stepFrames(framesFor(cmd.seconds));
            return true;
        case K::Tap:
            if (cmd.byName() && !resolvePoint(cmd.name, a, problem)) return false;
            touch(bb::TouchPhase::Began, a);
            stepFrames(1);
            touch(bb::TouchPhase::Ended, a);
            stepFrames(1);
            return true;
        case K::Press:
            if (cmd.byName() && !resolvePoint(cmd.name, a, problem)) return false;
            touch(bb::TouchPhase::Began, a);
            stepFrames(1);
            return true;
        case K::Move:
            if (cmd.byName() && !resolvePoint(cmd.name, a, problem)) return false;
            touch(bb::TouchPhase::Moved, a);
            stepFrames(1);
            return true;
        case K::Release:
            if (cmd.byName() && !resolvePoint(cmd.name, a, problem)) return false;
            touch(bb::TouchPhase::Ended, a);
            stepFrames(1);
            return true;
        case K::Drag:
            if (cmd.byName() && (!resolvePoint(cmd.name, a, problem) || !resolvePoint(cmd.name2, b, problem))) {
                return false;
            }
            return drag(a, b, cmd.seconds);
        case K::Screenshot:
            if (m_screenshot && m_screenshot(cmd.file)) return true;
            problem = "cannot save the screenshot " + cmd.file;
            return false;
        case K::Dump:
            return writeFile(cmd.file, SceneInspector::dumpJson(m_director->getRunningScene()), problem);
        case K::Expect: {
            bb::Node* node = SceneInspector::topmostVisibleByName(m_director->getRunningScene(), cmd.name);
            if (node && SceneInspector::worldBox(node).intersectsRect(m_director->getVisibleRect())) return true;
            problem = "no visible node named '" + cmd.name + "' on screen";
            return false;
        }
        case K::Quit:
            m_quit = true;
            return true;
    }
    return true;
}
