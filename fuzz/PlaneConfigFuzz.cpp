// Hostile plane-game files ("minigame3.xml"): read as the game reads it, then the game is
// entered and played for two seconds (enemies come, the plane fires, a finger moves it).
#include <cstdint>

#include "engine/resources/Plist.h"
#include "fuzz/GameFileFuzz.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bb::TestDriver& driver = fuzz::gameDriver("plane");
    const bb::ValueMap file = bb::Plist::parseMap(reinterpret_cast<const char*>(data), size, PG::PlaneGameInfo::kFile);
    PG::PlaneGameInfo::getInstance()->setDictionary(file);
    fuzz::playAndLeave(driver, PG::GameLayer::createScene(), 120);
    return 0;
}
