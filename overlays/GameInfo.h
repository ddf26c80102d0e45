#pragma once

#include <string>

#include "engine/core/Value.h"

// The leaderboard ids of the three mini-games, read once from "game_info.xml" on first use.
// A file that is missing or unreadable, or a key that is missing or not a text, gives an
// empty id; the game goes on without it.
class GameInfo {
public:
    static const char* const kFile;

    static GameInfo* getInstance();
    static void destroyInstance();   // tests: the next getInstance reads the file again

    std::string getMini1GCName() const { return stringFor("ios_gamecenter_id_1"); }   // battle
    std::string getMini2GCName() const { return stringFor("ios_gamecenter_id_2"); }   // target shooting
    std::string getMini3GCName() const { return stringFor("ios_gamecenter_id_3"); }   // plane shooter

private:
    GameInfo() = default;
    std::string stringFor(const std::string& key) const;

    bb::ValueMap m_info;
};
