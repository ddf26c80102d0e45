#include "app/RunnerVerbs.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace {

using Words = RunnerVerb::Words;

// Longer waits are typos: an hour of virtual time is already 216,000 frames.
constexpr float kMaxSeconds = 3600.0f;
// Real seconds the network may take to answer everything that was sent.
constexpr float kMaxNetworkSeconds = 60.0f;
// Far above any score a game reaches, and a whole number a float and an int both hold.
constexpr float kMaxScore = 1e9f;
// Points far off any screen, yet still a float once the visible origin is added.
constexpr double kMaxCoordinate = 1e9;
// Far more fingers than a hand has; a recording never numbers them higher.
constexpr float kMaxTouchId = 1000.0f;

bool toNumber(const std::string& word, float& out) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // Beyond the float range the conversion itself would be undefined; every caller wants far less.
    if (end == word.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

// The words after the verb as numbers; false when one of them is not a number.
bool arguments(const Words& words, std::vector<float>& out) {
    out.clear();
    for (size_t i = 1; i < words.size(); ++i) {
        float v = 0;
        if (!toNumber(words[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

bool isWhole(float v, float least, float most) { return v >= least && v <= most && v == std::floor(v); }

// A coordinate of a recorded touch, kept in double: the replay touches the very float recorded.
bool toCoordinate(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::fabs(out) <= kMaxCoordinate;   // NaN fails too
}

// The target of a touch verb: one name (a node to find) or two numbers (a point). False when
// the words are neither.
bool readTarget(const Words& w, runner::Target& out) {
    std::vector<float> n;
    const bool numeric = arguments(w, n);
    if (w.size() == 2 && !numeric) {
        out.name = w[1];
        return true;
    }
    if (w.size() == 3 && numeric) {
        out.point = bb::Vec2(n[0], n[1]);
        return true;
    }
    return false;
}

// The one value of a verb that takes a single word, or what is wrong.
std::string oneWord(const Words& w, std::string& out, const char* wants) {
    if (w.size() != 2) return w[0] + " wants " + wants;
    out = w[1];
    return "";
}

std::string nothingAfter(const Words& w) { return w.size() == 1 ? "" : w[0] + " takes nothing"; }

std::string parseWait(const Words& w, runner::Wait& out) {
    std::vector<float> n;
    if (!arguments(w, n) || n.size() != 1 || n[0] < 0 || n[0] > kMaxSeconds) return "wait wants SECONDS from 0 to 3600";
    out.seconds = n[0];
    return "";
}

std::string parseWaitNetwork(const Words& w, runner::WaitNetwork& out) {
    std::vector<float> n;
    if (!arguments(w, n) || n.size() != 1 || n[0] <= 0 || n[0] > kMaxNetworkSeconds)
        return "wait-network wants SECONDS above 0, at most 60";
    out.seconds = n[0];
    return "";
}

// tap, press, move and release: one target each.
template <class TouchAt>
std::string parseTouchAt(const Words& w, TouchAt& out) {
    return readTarget(w, out.at) ? "" : w[0] + " wants X Y or NAME";
}

std::string parseDrag(const Words& w, runner::Drag& out) {
    std::vector<float> n;
    if (w.size() == 6 && arguments(w, n)) {
        out.from.point = bb::Vec2(n[0], n[1]);
        out.to.point = bb::Vec2(n[2], n[3]);
        out.seconds = n[4];
    } else if (w.size() != 4 || !toNumber(w[3], out.seconds)) {
        return "drag wants X1 Y1 X2 Y2 SECONDS or NAME1 NAME2 SECONDS";
    } else {
        out.from.name = w[1];
        out.to.name = w[2];
    }
    if (out.seconds < 0 || out.seconds > kMaxSeconds) return "drag wants SECONDS from 0 to 3600";
    return "";
}

bool toPhase(const std::string& word, runner::TouchPhase& out) {
    using P = runner::TouchPhase;
    static const std::pair<const char*, P> kPhases[] = {
        {"began", P::Began}, {"moved", P::Moved}, {"ended", P::Ended}, {"cancelled", P::Cancelled}};
    for (const auto& [name, phase] : kPhases) {
        if (word == name) {
            out = phase;
            return true;
        }
    }
    return false;
}

std::string parseTouch(const Words& w, runner::Touch& out) {
    float id = 0;
    if (w.size() != 5 || !toPhase(w[1], out.phase) || !toCoordinate(w[2], out.x) || !toCoordinate(w[3], out.y) ||
        !toNumber(w[4], id) || !isWhole(id, 0, kMaxTouchId))
        return "touch wants began|moved|ended|cancelled X Y ID";
    out.id = static_cast<int>(id);
    return "";
}

std::string parseScreenshot(const Words& w, runner::Screenshot& out) { return oneWord(w, out.file, "FILE"); }
std::string parseDump(const Words& w, runner::Dump& out) { return oneWord(w, out.file, "FILE"); }
std::string parseExpect(const Words& w, runner::Expect& out) { return oneWord(w, out.name, "NAME"); }
std::string parseSoakReport(const Words& w, runner::SoakReport& out) { return oneWord(w, out.name, "NAME"); }
std::string parseQuit(const Words& w, runner::Quit&) { return nothingAfter(w); }
std::string parseSoakMark(const Words& w, runner::SoakMark&) { return nothingAfter(w); }

std::string parseResize(const Words& w, runner::Resize& out) {
    if (w.size() != 2 || !parseFrameSize(w[1], out.width, out.height)) return "resize wants WxH, each side 1 to 16384 pixels";
    return "";
}

std::string parseAutoplay(const Words& w, runner::Autoplay& out) {
    out.once = w.size() == 3 && w[2] == "once";
    if ((w.size() != 2 && !out.once) || !toNumber(w.size() > 1 ? w[1] : "", out.seconds) || out.seconds <= 0 ||
        out.seconds > kMaxSeconds)
        return "autoplay wants SECONDS above 0, at most 3600 (and optionally once)";
    return "";
}

std::string parseGate(const Words& w, runner::Gate& out) {
    if (w.size() != 2 || !GateReader::parseAnswer(w[1], out.answer)) return "gate wants right, wrong or close";
    return "";
}

std::string parseExpectScore(const Words& w, runner::ExpectScore& out) {
    float least = 0;
    if (w.size() != 3 || w[1] != ">=" || !toNumber(w[2], least) || !isWhole(least, 0, kMaxScore))
        return "expect-score wants >= N (a whole number from 0 to 1000000000)";
    out.least = static_cast<int>(least);
    return "";
}

// One row: the verb's words and whether it steps frames, its parser, and the runner's play
// overload for its command.
template <class C, std::string (*Parse)(const Words&, C&)>
RunnerVerb row(const char* verb, const char* usage, bool stepsFrames) {
    return RunnerVerb{verb, usage, stepsFrames,
                      [](const Words& words, runner::Command& out) {
                          C command;
                          std::string problem = Parse(words, command);
                          out = std::move(command);
                          return problem;
                      },
                      [](HeadlessRunner& runner, const runner::Command& command, std::string& problem) {
                          return runner.play(std::get<C>(command), problem);
                      }};
}

}  // namespace

const std::vector<RunnerVerb>& RunnerVerb::all() {
    using namespace runner;
    static const std::vector<RunnerVerb> kVerbs = {
        row<Wait, parseWait>("wait", "wait SECONDS", true),
        row<WaitNetwork, parseWaitNetwork>("wait-network", "wait-network SECONDS", true),
        row<Tap, parseTouchAt<Tap>>("tap", "tap X Y / tap NAME", true),
        row<Press, parseTouchAt<Press>>("press", "press X Y / press NAME", true),
        row<Move, parseTouchAt<Move>>("move", "move X Y / move NAME", true),
        row<Release, parseTouchAt<Release>>("release", "release X Y / release NAME", true),
        row<Drag, parseDrag>("drag", "drag X1 Y1 X2 Y2 SECONDS / drag NAME1 NAME2 SECONDS", true),
        row<Screenshot, parseScreenshot>("screenshot", "screenshot FILE.png", false),
        row<Dump, parseDump>("dump", "dump FILE.json", false),
        row<Expect, parseExpect>("expect", "expect NAME", false),
        row<Quit, parseQuit>("quit", "quit", false),
        row<Resize, parseResize>("resize", "resize WxH", true),
        row<Touch, parseTouch>("touch", "touch began|moved|ended|cancelled X Y ID", false),
        row<Autoplay, parseAutoplay>("autoplay", "autoplay SECONDS / autoplay SECONDS once", true),
        row<Gate, parseGate>("gate", "gate right|wrong|close", true),
        row<ExpectScore, parseExpectScore>("expect-score", "expect-score >= N", false),
        row<SoakMark, parseSoakMark>("soak-mark", "soak-mark", false),
        row<SoakReport, parseSoakReport>("soak-report", "soak-report NAME", true),
    };
    return kVerbs;
}

const RunnerVerb* RunnerVerb::find(const std::string& verb) {
    for (const RunnerVerb& v : all()) {
        if (verb == v.verb) return &v;
    }
    return nullptr;
}
