#include <syslog.h>

#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameLauncher.h"
#include "app/PlatformServices.h"
#include "engine/core/Version.h"

// The start hook: one debug line in the system log under the "main" tag, then the
// application takes over. The terminal stays quiet unless something is wrong.
int main(int argc, char** argv) {
    bb::PlatformServices::prepareProcess();
    openlog("main", LOG_PID, LOG_USER);
    syslog(LOG_DEBUG, "Boltbrawl %s loaded", bb::engineVersion());
    closelog();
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
