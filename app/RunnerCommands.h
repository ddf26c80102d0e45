#pragma once

#include <string>
#include <variant>

#include "app/GateReader.h"
#include "engine/core/Vec2.h"

// What each line of a runner script asks for, one struct per verb (app/RunnerVerbs.h has the
// verbs' words, parsing and playing). Points are in visible-area units, origin bottom-left.
namespace runner {

// Where a touch verb touches: the centre of the topmost shown node of that name, or a point.
struct Target {
    std::string name;   // empty: `point`
    bb::Vec2 point;

    bool byName() const { return !name.empty(); }
};

struct Wait {
    float seconds = 0;   // virtual seconds
};
struct WaitNetwork {
    float seconds = 0;   // real seconds at most
};
struct Tap {
    Target at;
};
struct Press {
    Target at;
};
struct Move {
    Target at;
};
struct Release {
    Target at;
};
struct Drag {
    Target from;
    Target to;
    float seconds = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One touch event as --record wrote it: the point to the last bit, no frame stepped.
struct Touch {
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    int id = 0;
};
struct Screenshot {
    std::string file;
};
struct Dump {
    std::string file;
};
struct Expect {
    std::string name;
};
struct Quit {};
struct Resize {
    int width = 0;   // pixels
    int height = 0;
};
struct Autoplay {
    float seconds = 0;
    bool once = false;   // stop at the first game-over dialog and leave it open
};
struct Gate {
    GateReader::Answer answer = GateReader::Answer::Close;
};
struct ExpectScore {
    int least = 0;
};
struct SoakMark {};
struct SoakReport {
    std::string name;   // the figures' name, not a node
};

using Command = std::variant<Wait, WaitNetwork, Tap, Press, Move, Release, Drag, Touch, Screenshot, Dump, Expect,
                             Quit, Resize, Autoplay, Gate, ExpectScore, SoakMark, SoakReport>;

}  // namespace runner
