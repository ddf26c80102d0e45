#include <syslog.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/GameLauncher.h"
#include "engine/core/Version.h"

// The start hook: one debug line in the system log under the "main" tag, then the
// application takes over. The terminal stays quiet unless something is wrong.
namespace {

// Every scene change frees the decoded pictures the old scene used and the next one decodes its
// own (a plane-game background is 3-4 MB of pixels). By default the C library raises its
// threshold for mapping big blocks to the size of each mapped block freed, so from then on
// such pictures come from the ordinary heap, and each new size leaves a free stretch there that
// is never handed back: the game looked several MB bigger after each of the first games.
// Keeping the threshold fixed maps every picture-sized block on its own, and gives it back
// to the system when it is freed.
void keepBigBlocksMapped() {
#if defined(__GLIBC__)
    constexpr int kBigBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kBigBlockBytes);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    keepBigBlocksMapped();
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
