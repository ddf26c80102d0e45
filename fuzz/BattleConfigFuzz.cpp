// Hostile battle files ("minigame1/minigame1.xml"): read by the battle itself, whose scene is
// then entered and played for a second and a half (weapons fly in, monsters walk, a finger
// fires), so every number and list the file gives reaches the game.
#include <cstdint>

#include "fuzz/GameFileFuzz.h"
#include "minigame1/BattleScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bb::TestDriver& driver = fuzz::gameDriver("battle");
    if (!fuzz::writeScratch("battle", BattleScene::kBattleFile, data, size)) return 0;
    fuzz::playAndLeave(driver, BattleScene::createScene(), 90);
    return 0;
}
