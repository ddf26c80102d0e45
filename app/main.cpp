#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameLauncher.h"
#include "engine/core/Log.h"
#include "engine/core/Version.h"

// The start hook: one debug line under the "main" tag, then the application takes over.
int main(int argc, char** argv) {
    bb::log("main: Boltbrawl %s loaded", bb::engineVersion());
    std::string error;
    auto line = CommandLine::parse(argc, argv, error);
    if (!line) {
        std::fprintf(stderr, "boltbrawl: %s\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    return GameLauncher(*line).run();
}
