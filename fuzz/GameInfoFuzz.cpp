// Hostile "game_info.xml" files (the leaderboard ids), read through the file utilities as the
// game-over dialogs read them.
#include <cstdint>

#include "fuzz/FuzzScratch.h"
#include "overlays/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = [] {
        bb::FileUtils::getInstance()->setResourceRoot(fuzz::scratchFolder("game_info"));
        return true;
    }();
    (void)rooted;
    if (!fuzz::writeScratch("game_info", GameInfo::kFile, data, size)) return 0;
    GameInfo::destroyInstance();
    GameInfo* info = GameInfo::getInstance();
    info->getMini1GCName();
    info->getMini2GCName();
    info->getMini3GCName();
    return 0;
}
