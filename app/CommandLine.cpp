#include "app/CommandLine.h"

#include <cstdlib>
#include <cstring>

// "1920x1080" -> 1920, 1080; both sides must be whole numbers from 1 to 16384.
bool parseFrameSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const std::string w = text.substr(0, x);
    const std::string h = text.substr(x + 1);
    for (const std::string* part : {&w, &h}) {
        if (part->size() > 5 || part->find_first_not_of("0123456789") != std::string::npos) return false;
    }
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

namespace {

// Whole seconds since 1970, 0 to 99999999999 (beyond the year 5000 is not a time).
bool parseEpoch(const std::string& text, long& seconds) {
    if (text.empty() || text.size() > 11 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    seconds = std::atol(text.c_str());
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: boltbrawl [--headless --script FILE] [--size WxH] [--data-dir DIR]\n"
           "                 [--lang CODE] [--config FILE] [--assets DIR] [--epoch SECONDS]\n"
           "                 [--record FILE] [--draw-every-frame] [--watch] [--help]\n"
           "  --headless       draw offscreen on the virtual clock (1/60 s steps), no window\n"
           "  --script FILE    play a runner script (one command a line) in a headless run\n"
           "  --size WxH       give the view this frame size in pixels before launch\n"
           "  --data-dir DIR   writable directory (settings store, host.log, downloads)\n"
           "  --lang CODE      override the device language (zh = Chinese)\n"
           "  --config FILE    settings file: server base URLs, the maker's pages, store page\n"
           "  --assets DIR     runtime asset tree (default: Resources beside the program)\n"
           "  --epoch SECONDS  the clock the random seeds read starts at SECONDS (since 1970)\n"
           "                   and runs with the frames, so a scripted run repeats exactly\n"
           "  --record FILE    write every touch and the frames between them as a runner script\n"
           "                   (with the --epoch it ran under: the current time when none)\n"
           "  --draw-every-frame  headless: draw every frame through the renderer, not only\n"
           "                   the frames a screenshot reads (the same pictures, far slower)\n"
           "  --watch          window: a layout source, picture or dictionary saved under the\n"
           "                   asset sources is rebuilt and the running screen made again\n"
           "                   from it (docs/assets.md)\n"
           "  --help           show this text\n";
}

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string size;
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--draw-every-frame") {
            line.drawEveryFrame = true;
        } else if (arg == "--watch") {
            line.watch = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--script") {
            if (!value(line.scriptPath)) return std::nullopt;
        } else if (arg == "--size") {
            if (!value(size)) return std::nullopt;
            if (!parseFrameSize(size, line.frameWidth, line.frameHeight)) {
                error = "--size wants WxH in pixels, e.g. 1024x768, not '" + size + "'";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(line.dataDir)) return std::nullopt;
        } else if (arg == "--lang") {
            if (!value(line.language)) return std::nullopt;
        } else if (arg == "--config") {
            if (!value(line.configPath)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(line.assetRoot)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(line.recordPath)) return std::nullopt;
        } else if (arg == "--epoch") {
            std::string text;
            if (!value(text)) return std::nullopt;
            long seconds = 0;
            if (!parseEpoch(text, seconds)) {
                error = "--epoch wants whole seconds since 1970, e.g. 1767225600, not '" + text + "'";
                return std::nullopt;
            }
            line.epoch = seconds;
        } else {
            error = "unknown argument '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!line.scriptPath.empty() && !line.headless) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    if (line.watch && line.headless) {
        error = "--watch reloads edits in a window run, not in a headless one";
        return std::nullopt;
    }
    // Nobody could see or touch a headless run: without a script it would show nothing and end.
    if (line.headless && line.scriptPath.empty()) {
        error = "--headless plays a script: add --script FILE (e.g. tests/scripts/home.txt; docs/runner.md)";
        return std::nullopt;
    }
    return line;
}
