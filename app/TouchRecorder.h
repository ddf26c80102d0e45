#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/input/Event.h"

namespace bb {
class Director;
}

// Writes the touches of a run as a runner script that replays it exactly headless: each touch
// as a `touch PHASE X Y ID` line (one event, no frame stepped), the frames between touches as
// `wait` lines, and the run's --epoch as a `# runner-args` line. The recording counts frames
// the way the runner steps them: the runner draws one frame before its first command, and a
// window delivers the touches it polls before the next frame, as the runner does between
// commands. Each line is flushed, so a run that ends badly still leaves what it played.
class TouchRecorder {
public:
    TouchRecorder() = default;
    ~TouchRecorder();
    TouchRecorder(const TouchRecorder&) = delete;
    TouchRecorder& operator=(const TouchRecorder&) = delete;

    // Creates (or empties) the file and writes the header; false with `error` when the file
    // cannot be written, so the caller can say so before anything is played.
    bool open(const std::string& path, long epoch, int frameWidth, int frameHeight, std::string& error);
    // Starts hearing the Director's touches; the frames counted start here.
    void attach(bb::Director* director);
    // Writes the frames up to now and stops hearing; the replay then ends where this run did.
    void finish();

    // The frames a runner script line `wait SECONDS` steps longest (3600 s).
    static constexpr uint64_t kLongestWaitFrames = 3600 * 60;

private:
    void onTouch(bb::TouchPhase phase, int touchId, const bb::Vec2& world);
    void waitUntil(uint64_t frame);
    void writeLine(const std::string& line);

    std::FILE* m_file = nullptr;
    bb::Director* m_director = nullptr;
    uint64_t m_frame = 0;   // frames the replay has stepped at this point of the script
};
