/*
 * Turns argv into a CommandLine through one table of option rows, from which the help text is
 * built as well. Each row's setter writes its value into the CommandLine and returns an empty
 * string, or a message that ends the parse. Once the rows have been applied, parse checks the
 * combinations that no single setter can judge. A caller gets either a complete, consistent
 * CommandLine or nothing plus the error text.
 */
#include "app/CommandLine.h"

#include <cstdlib>

#include "app/OptionTable.h"

// "1920x1080" -> 1920, 1080; both sides must be whole numbers from 1 to 16384.
bool parseFrameSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    // Both sides need at least one character: in "1024x" the x is at 4 and the size is 5, so 4 + 1
    // >= 5 refuses it.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const std::string w = text.substr(0, x);
    const std::string h = text.substr(x + 1);
    for (const std::string* part : {&w, &h}) {
        // Digits alone rule out signs, spaces and a second x ("1x2x3" leaves "2x3" as the height).
        // Five of them at most keep atoi within an int.
        if (part->size() > 5 || part->find_first_not_of("0123456789") != std::string::npos) return false;
    }
    // Written before the range check: "20000x10" stores 20000 and then returns false, so the
    // outputs count only when the result is true.
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

namespace {

using Row = OptionRow<CommandLine>;

// Whole seconds since 1970, 0 to 99999999999 (beyond the year 5000 is not a time).
std::string setEpoch(CommandLine& line, const std::string& text) {
    if (text.empty() || text.size() > 11 || text.find_first_not_of("0123456789") != std::string::npos)
        return "--epoch wants whole seconds since 1970, e.g. 1767225600, not '" + text + "'";
    // An epoch of 0 still fills the optional, which keeps it distinct from no --epoch at all.
    line.epoch = std::atol(text.c_str());
    return "";
}

std::string setSize(CommandLine& line, const std::string& text) {
    if (parseFrameSize(text, line.frameWidth, line.frameHeight)) return "";
    return "--size wants WxH in pixels, e.g. 1024x768, not '" + text + "'";
}

// Every option of the game, in the order --help lists them.
const std::vector<Row>& options() {
    // A row holds the name, a short alias or null, the value's placeholder (null for a flag, which
    // takes none), the help text and the setter.
    static const std::vector<Row> kRows = {
        {"--headless", nullptr, nullptr, "draw offscreen on the virtual clock (1/60 s steps), no window",
         setFlag<CommandLine, &CommandLine::headless>},
        {"--script", nullptr, "FILE", "play a runner script (one command a line) in a headless run",
         storeText<CommandLine, &CommandLine::scriptPath>},
        {"--size", nullptr, "WxH", "give the view this frame size in pixels before launch", setSize},
        {"--data-dir", nullptr, "DIR", "writable directory (settings store, host.log, downloads)",
         storeText<CommandLine, &CommandLine::dataDir>},
        {"--lang", nullptr, "CODE", "override the device language (zh = Chinese)",
         storeText<CommandLine, &CommandLine::language>},
        {"--config", nullptr, "FILE", "settings file: server base URLs, the maker's pages, store page",
         storeText<CommandLine, &CommandLine::configPath>},
        {"--assets", nullptr, "DIR", "runtime asset tree (default: Resources beside the program)",
         storeText<CommandLine, &CommandLine::assetRoot>},
        {"--epoch", nullptr, "SECONDS",
         "the clock the random seeds read starts at SECONDS (since 1970)\n"
         "and runs with the frames, so a scripted run repeats exactly",
         setEpoch},
        {"--record", nullptr, "FILE",
         "write every touch and the frames between them as a runner script\n"
         "(with the --epoch it ran under: the current time when none)",
         storeText<CommandLine, &CommandLine::recordPath>},
        {"--draw-every-frame", nullptr, nullptr,
         "headless: draw every frame through the renderer, not only\n"
         "the frames a screenshot reads (the same pictures, far slower)",
         setFlag<CommandLine, &CommandLine::drawEveryFrame>},
        {"--watch", nullptr, nullptr,
         "window: a layout source, picture or dictionary saved under the\n"
         "asset sources is rebuilt and the running screen made again\n"
         "from it (docs/assets.md)",
         setFlag<CommandLine, &CommandLine::watch>},
        {"--help", "-h", nullptr, "show this text", setFlag<CommandLine, &CommandLine::help>},
    };
    return kRows;
}

}  // namespace

const char* CommandLine::usage() {
    // Static, so the pointer handed out stays valid after the return.
    static const std::string text = describeOptions(options(), "boltbrawl");
    return text.c_str();
}

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine line;
    error = parseOptions(options(), argc, argv, line);
    if (!error.empty()) return std::nullopt;
    // Checked after the whole of argv is read, so the order of the options does not matter.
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
    // From here on, headless and a script path come together or not at all, and watch implies a
    // window run.
    return line;
}
