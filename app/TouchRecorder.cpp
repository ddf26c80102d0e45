#include "app/TouchRecorder.h"

#include <cinttypes>

#include "engine/scene/EventDispatcher.h"
#include "engine/runtime/Director.h"

namespace {

const char* phaseWord(bb::TouchPhase phase) {
    switch (phase) {
    case bb::TouchPhase::Began: return "began";
    case bb::TouchPhase::Moved: return "moved";
    case bb::TouchPhase::Ended: return "ended";
    case bb::TouchPhase::Cancelled: return "cancelled";
    }
    return "cancelled";
}

}  // namespace

TouchRecorder::~TouchRecorder() { finish(); }

bool TouchRecorder::open(const std::string& path, long epoch, int frameWidth, int frameHeight, std::string& error) {
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = "cannot write the recording " + path;
        return false;
    }
    writeLine("# Touches recorded by boltbrawl --record; replay with --headless --script this file.");
    if (frameWidth > 0 && frameHeight > 0)
        writeLine("# Played at --size " + std::to_string(frameWidth) + "x" + std::to_string(frameHeight) + ".");
    writeLine("# runner-args --epoch " + std::to_string(epoch));
    if (std::ferror(m_file)) {
        error = "cannot write the recording " + path;
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

void TouchRecorder::attach(bb::Director* director) {
    if (!m_file) return;
    m_director = director;
    // The runner draws one frame before its first command.
    m_frame = director->getTotalFrames() + 1;
    director->getEventDispatcher()->setTouchObserver(
        [this](bb::TouchPhase phase, int touchId, const bb::Vec2& world) { onTouch(phase, touchId, world); });
}

void TouchRecorder::finish() {
    if (m_director) {
        waitUntil(m_director->getTotalFrames());
        m_director->getEventDispatcher()->setTouchObserver(nullptr);
        m_director = nullptr;
    }
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void TouchRecorder::onTouch(bb::TouchPhase phase, int touchId, const bb::Vec2& world) {
    // A touch before the first frame reaches no screen; the replay gives it to the first one.
    waitUntil(m_director->getTotalFrames());
    // Script points are visible-area points; the differences are exact in double, so the
    // runner's sum gives back the very float that was touched.
    const bb::Vec2 origin = m_director->getVisibleOrigin();
    char line[160];
    std::snprintf(line, sizeof line, "touch %s %.17g %.17g %d", phaseWord(phase),
                  static_cast<double>(world.x) - origin.x, static_cast<double>(world.y) - origin.y, touchId);
    writeLine(line);
}

void TouchRecorder::waitUntil(uint64_t frame) {
    while (frame > m_frame) {
        const uint64_t frames = std::min(frame - m_frame, kLongestWaitFrames);
        char line[64];
        // Frames as seconds with enough digits that the runner's rounding gives them back.
        std::snprintf(line, sizeof line, "wait %.6f", static_cast<double>(frames) / 60.0);
        writeLine(line);
        m_frame += frames;
    }
}

void TouchRecorder::writeLine(const std::string& line) {
    if (!m_file) return;
    std::fputs(line.c_str(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}
