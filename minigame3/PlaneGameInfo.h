#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/core/ValueMapReads.h"

namespace PG {

// The plane game's look, read once from "minigame3.xml": the direction of flight, the
// background count, the player's plane, the three enemy kinds, the three explosions and the
// bullet animation. The rules (speeds, hits, scores) are in the code, not here.
//
// A missing key reads as "" / 0, or 1 for the scales, and is logged once; the game then goes
// on without what it names. A number outside its range (docs/plane-game.md) reads the same
// way and is logged once.
class PlaneGameInfo {
public:
    static PlaneGameInfo* getInstance();   // reads the file on the first call
    static const char* const kFile;

    int getGameDirection();                // 1: upward; anything else: sideways
    int getBgCount();                      // pictures "img_bg_0.jpg" ...
    std::string getPlayerImage();
    float getPlayerImageScale();
    int getUseEffectIndex();               // explosion played when the plane is hit
    std::string getEnemyPlist();
    std::string getEnemyImage(int kind);
    float getEnemyImageScale(int kind);
    std::string getEffectPlist();
    std::string getEffectImage(int index);  // pattern with one integer conversion
    int getEffectImageStart(int index);
    int getEffectImageEnd(int index);
    std::string getBulletPlist();
    std::string getBulletImage();           // texture key of the bullet sheet
    std::string getBulletImageFormat();     // pattern with one integer conversion
    int getBulletImageStart();
    int getBulletImageEnd();
    float getBulletImageChange();           // seconds per bullet frame

    // The frame names the patterns give, first to last; an unsafe pattern gives none and is
    // logged once (FrameNamePattern).
    std::vector<std::string> getBulletFrameNames();
    std::string getBulletFirstFrame();
    std::vector<std::string> getEffectFrameNames(int index);
    std::string getEffectFirstFrame(int index);

    // Logs `line` the first time `what` goes wrong, so a miss met every frame is one line.
    void logOnce(const std::string& what, const std::string& line);

    // Tests: replace what was read (and forget which misses were logged).
    void setDictionary(const bb::ValueMap& dictionary);

private:
    PlaneGameInfo() = default;
    bool present(const std::string& key);   // logs a missing key once
    std::string getString(const std::string& key);
    double getNumber(const std::string& key, bb::NumberRange range, bool whole, double missing);
    int getInt(const std::string& key, bb::NumberRange range);
    float getFloat(const std::string& key, bb::NumberRange range, float missing);
    std::string checkedPattern(const std::string& key);
    static std::string indexed(const char* pattern, int n);

    bb::ValueMap dictionary_;
    std::set<std::string> reported_;   // keys and patterns already logged
};

}  // namespace PG
