#include "app/RunnerScript.h"

#include "app/CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Longer waits are typos: an hour of virtual time is already 216,000 frames.
constexpr float kMaxSeconds = 3600.0f;
// Real seconds the network may take to answer everything that was sent.
constexpr float kMaxNetworkSeconds = 60.0f;
// Far above any score a game reaches, and a whole number a float and an int both hold.
constexpr float kMaxScore = 1e9f;
// Points far off any screen, yet still a float once the visible origin is added.
constexpr double kMaxCoordinate = 1e9;

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool toNumber(const std::string& word, float& out) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // Beyond the float range the conversion itself would be undefined; every caller wants far less.
    if (end == word.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

bool allNumbers(const std::vector<std::string>& words, size_t from, std::vector<float>& out) {
    out.clear();
    for (size_t i = from; i < words.size(); ++i) {
        float v = 0;
        if (!toNumber(words[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

// The target of a touch verb: one name (a node to find) or two numbers (a point). False when
// the words are neither.
bool readPointOrName(const std::vector<std::string>& w, bool numeric, const std::vector<float>& n, RunnerCommand& cmd) {
    const size_t args = w.size() - 1;
    if (args == 1 && !numeric) {
        cmd.name = w[1];
        return true;
    }
    if (args == 2 && numeric) {
        cmd.x1 = n[0];
        cmd.y1 = n[1];
        return true;
    }
    return false;
}

// Fills `cmd` from the words of one line; returns an empty string or what is wrong.
std::string parseWords(const std::vector<std::string>& w, RunnerCommand& cmd) {
    using K = RunnerCommand::Kind;
    const std::string& verb = w[0];
    const size_t args = w.size() - 1;
    std::vector<float> n;
    const bool numeric = allNumbers(w, 1, n);

    if (verb == "wait") {
        cmd.kind = K::Wait;
        if (args != 1 || !numeric || n[0] < 0 || n[0] > kMaxSeconds) return "wait wants SECONDS from 0 to 3600";
        cmd.seconds = n[0];
    } else if (verb == "wait-network") {
        cmd.kind = K::WaitNetwork;
        if (args != 1 || !numeric || n[0] <= 0 || n[0] > kMaxNetworkSeconds)
            return "wait-network wants SECONDS above 0, at most 60";
        cmd.seconds = n[0];
    } else if (verb == "tap") {
        cmd.kind = K::Tap;
        if (!readPointOrName(w, numeric, n, cmd)) return "tap wants X Y or NAME";
    } else if (verb == "press" || verb == "move" || verb == "release") {
        cmd.kind = verb == "press" ? K::Press : verb == "move" ? K::Move : K::Release;
        if (!readPointOrName(w, numeric, n, cmd)) return verb + " wants X Y or NAME";
    } else if (verb == "drag") {
        cmd.kind = K::Drag;
        float secs = 0;
        if (args == 5 && numeric) {
            cmd.x1 = n[0], cmd.y1 = n[1], cmd.x2 = n[2], cmd.y2 = n[3], cmd.seconds = n[4];
        } else if (args == 3 && toNumber(w[3], secs)) {
            cmd.name = w[1], cmd.name2 = w[2], cmd.seconds = secs;
        } else {
            return "drag wants X1 Y1 X2 Y2 SECONDS or NAME1 NAME2 SECONDS";
        }
        if (cmd.seconds < 0 || cmd.seconds > kMaxSeconds) return "drag wants SECONDS from 0 to 3600";
    } else if (verb == "touch") {
        // Written by --record: one event, no frame stepped, the point to the last bit.
        cmd.kind = K::Touch;
        static const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};
        bool knownPhase = false;
        for (const char* p : kPhases) knownPhase = knownPhase || (args >= 1 && w[1] == p);
        char* endX = nullptr;
        char* endY = nullptr;
        if (args != 4 || !knownPhase) return "touch wants began|moved|ended|cancelled X Y ID";
        cmd.phase = w[1];
        cmd.px = std::strtod(w[2].c_str(), &endX);
        cmd.py = std::strtod(w[3].c_str(), &endY);
        float id = 0;
        if (*endX != '\0' || *endY != '\0' || endX == w[2].c_str() || endY == w[3].c_str() ||
            !(std::fabs(cmd.px) <= kMaxCoordinate) || !(std::fabs(cmd.py) <= kMaxCoordinate) || !toNumber(w[4], id) || id < 0 || id > 1000 ||
            id != std::floor(id))
            return "touch wants began|moved|ended|cancelled X Y ID";
        cmd.touchId = static_cast<int>(id);
    } else if (verb == "autoplay") {
        // "autoplay SECONDS once" stops at the first game-over dialog and leaves it open.
        cmd.kind = K::Autoplay;
        float secs = 0;
        const bool once = args == 2 && w[2] == "once";
        if ((args != 1 && !once) || !toNumber(w.size() > 1 ? w[1] : "", secs) || secs <= 0 || secs > kMaxSeconds)
            return "autoplay wants SECONDS above 0, at most 3600 (and optionally once)";
        cmd.seconds = secs;
        if (once) cmd.name2 = "once";
    } else if (verb == "expect-score") {
        cmd.kind = K::ExpectScore;
        float least = 0;
        if (args != 2 || w[1] != ">=" || !toNumber(w[2], least) || least < 0 || least > kMaxScore ||
            least != std::floor(least))
            return "expect-score wants >= N (a whole number from 0 to 1000000000)";
        cmd.score = static_cast<int>(least);
    } else if (verb == "gate") {
        // The parental gate, answered from what it shows (app/GateReader.h).
        cmd.kind = K::Gate;
        if (args != 1 || (w[1] != "right" && w[1] != "wrong" && w[1] != "close")) return "gate wants right, wrong or close";
        cmd.phase = w[1];
    } else if (verb == "soak-mark") {
        cmd.kind = K::SoakMark;
        if (args != 0) return "soak-mark takes nothing";
    } else if (verb == "soak-report") {
        cmd.kind = K::SoakReport;
        if (args != 1) return "soak-report wants NAME";
        cmd.name2 = w[1];   // not a node: the figures' name
    } else if (verb == "screenshot" || verb == "dump") {
        cmd.kind = verb == "screenshot" ? K::Screenshot : K::Dump;
        if (args != 1) return verb + " wants FILE";
        cmd.file = w[1];
    } else if (verb == "expect") {
        cmd.kind = K::Expect;
        if (args != 1) return "expect wants NAME";
        cmd.name = w[1];
    } else if (verb == "resize") {
        cmd.kind = K::Resize;
        if (args != 1 || !parseFrameSize(w[1], cmd.frameWidth, cmd.frameHeight))
            return "resize wants WxH, each side 1 to 16384 pixels";
    } else if (verb == "quit") {
        cmd.kind = K::Quit;
        if (args != 0) return "quit takes nothing";
    } else {
        return "unknown command '" + verb + "'";
    }
    return "";
}

}  // namespace

bool RunnerScript::parse(const std::string& source, RunnerScript& out, std::string& error) {
    out.commands.clear();
    std::istringstream in(source);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = splitWords(line);
        if (words.empty()) continue;
        RunnerCommand cmd;
        cmd.line = lineNo;
        cmd.text = line;
        const std::string problem = parseWords(words, cmd);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + problem + ": " + raw;
            return false;
        }
        out.commands.push_back(cmd);
    }
    return true;
}

bool RunnerScript::readFile(const std::string& path, std::string& source, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);   // a FIFO must not block the open
    if (fd < 0) {
        error = std::string("cannot read the script: ") + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the script is not a regular file";
        return false;
    }
    if (info.st_size > kMaxFileBytes) {
        ::close(fd);
        error = "the script is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    source.assign(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < source.size()) {
        const ssize_t n = ::read(fd, &source[got], source.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    source.resize(got);   // a file that shrank while being read gives what was there
    return true;
}
