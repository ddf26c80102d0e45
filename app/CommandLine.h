#pragma once

#include <optional>
#include <string>

// A frame size as the command line (--size) and the runner's resize verb write it: "1920x1080"
// gives 1920, 1080; both sides whole numbers from 1 to 16384 pixels. False otherwise.
bool parseFrameSize(const std::string& text, int& width, int& height);

// What the player (or a test) asked for on the command line.
struct CommandLine {
    bool headless = false;        // offscreen drawing on the virtual clock
    bool help = false;            // print usage and exit 0
    bool drawEveryFrame = false;  // headless: draw every frame, not only those a screenshot reads
    bool watch = false;           // window: rebuild edited asset sources and the running screen
    std::string scriptPath;       // runner script (headless)
    int frameWidth = 0;           // a view of this frame size exists before launch when > 0
    int frameHeight = 0;
    std::string dataDir;          // writable directory override
    std::string language;         // device language override ("zh", "en", ...)
    std::string configPath;       // settings file (server URLs, the maker's pages)
    std::string assetRoot;        // runtime asset tree override
    std::string recordPath;       // the touches of the run are written here as a runner script
    std::optional<long> epoch;    // fixed "current time" in seconds: the generator's seeds repeat

    bool hasFrameSize() const { return frameWidth > 0 && frameHeight > 0; }

    // Parses argv; on failure returns nothing and sets `error` to a one-line message.
    static std::optional<CommandLine> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};
