#pragma once

#include <string>
#include <vector>

// One line of a headless runner script. Points are in visible-area units, origin bottom-left.
struct RunnerCommand {
    enum class Kind { Wait, WaitNetwork, Tap, Press, Move, Release, Drag, Touch, Screenshot, Dump, Expect, Quit, Autoplay, ExpectScore,
                      SoakMark, SoakReport, Gate, Resize };

    Kind kind = Kind::Wait;
    int line = 0;                 // 1-based line in the script, for messages
    std::string text;             // the line as written
    float seconds = 0.0f;         // wait, drag; wait-network: real seconds at most
    float x1 = 0, y1 = 0;         // tap, press, move, release, drag start
    float x2 = 0, y2 = 0;         // drag end
    std::string name;             // tap/press/move/release NAME, drag NAME1 NAME2 (first), expect NAME
    std::string name2;            // drag NAME1 NAME2 (second)
    std::string file;             // screenshot, dump
    std::string phase;            // touch: began, moved, ended or cancelled; gate: right, wrong or close
    double px = 0, py = 0;        // touch: the point exactly as recorded
    int touchId = 0;              // touch
    int score = 0;                // expect-score >= N
    int frameWidth = 0;           // resize WxH, pixels
    int frameHeight = 0;

    bool byName() const { return !name.empty(); }
};

// A parsed script. `#` starts a comment; blank lines are skipped.
struct RunnerScript {
    std::vector<RunnerCommand> commands;

    // On failure returns false and sets `error` to "line N: ..." naming the bad line.
    static bool parse(const std::string& source, RunnerScript& out, std::string& error);

    // Reads a script file: a regular file of at most kMaxFileBytes (a folder, a device or an
    // endless pipe is refused before a byte is read). False with `error` otherwise.
    static constexpr long long kMaxFileBytes = 1 << 20;
    static bool readFile(const std::string& path, std::string& source, std::string& error);
};
