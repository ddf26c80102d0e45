/*
 * Answers typed questions about the plane game's look from a string-keyed map that is filled once
 * and searched again on each call. Text goes through getString and numbers through getNumber; both
 * first ask present, so an absent key is reported the same way for either. The frame-name methods
 * join a checked pattern with its start and end numbers. The lookups share the set of problems
 * already logged, which is emptied only when the map is replaced.
 */
#include "minigame3/PlaneGameInfo.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/ValueMapReads.h"
#include "engine/resources/FileUtils.h"
#include "minigame3/FrameNamePattern.h"

namespace PG {

const char* const PlaneGameInfo::kFile = "minigame3.xml";

namespace {

// The ranges of the file's numbers (docs/plane-game.md); outside them a number reads as its default.
constexpr bb::NumberRange kScales{0.05, 50.0};          // of a picture's own size
constexpr bb::NumberRange kFrameNumbers{0, 99999};      // the numbers a frame-name pattern is given
// The lower bound stays above zero, so a frame time of zero or less from the file falls back to
// the default.
constexpr bb::NumberRange kFrameSeconds{0.01, 10.0};    // one bullet frame's time on screen
// Pictures "img_bg_0.jpg" ...; 0 or below is no background, which the game logs itself.
constexpr bb::NumberRange kBackgroundCounts{-2147483648.0, 100};

}  // namespace

// The object is created on first use and never deleted, so the pointer stays good until the
// program ends.
PlaneGameInfo* PlaneGameInfo::getInstance() {
    static PlaneGameInfo* instance = nullptr;
    if (!instance) {
        instance = new PlaneGameInfo();
        instance->dictionary_ = bb::FileUtils::getInstance()->getValueMapFromFile(kFile);
    }
    return instance;
}

void PlaneGameInfo::setDictionary(const bb::ValueMap& dictionary) {
    dictionary_ = dictionary;
    // Without this, a key that failed in the old map would fail silently in the new one.
    reported_.clear();
}

void PlaneGameInfo::logOnce(const std::string& what, const std::string& line) {
    // insert reports true only for a new entry. The line goes in as an argument, not as the
    // format, so a percent sign in it stays plain text.
    if (reported_.insert(what).second) bb::log("%s", line.c_str());
}

// For example, "enemy_%d_image" with 2 gives "enemy_2_image".
std::string PlaneGameInfo::indexed(const char* pattern, int n) {
    // The key patterns are ours, and n is one of 1, 2, 3.
    char key[64];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

bool PlaneGameInfo::present(const std::string& key) {
    if (bb::hasValue(dictionary_, key)) return true;
    // The bare key marks a missing entry; broken numbers and patterns use a prefixed one, so one
    // kind of report doesn't silence another.
    logOnce(key, std::string(kFile) + ": no key \"" + key + "\"");
    return false;
}

std::string PlaneGameInfo::getString(const std::string& key) { return present(key) ? bb::readString(dictionary_, key) : ""; }

// Every number under the one rule (engine/core/ValueMapReads.h); a broken one reads as the
// default and is logged once, as a missing one is.
double PlaneGameInfo::getNumber(const std::string& key, bb::NumberRange range, bool whole, double missing) {
    // The default is returned without a range check, so it may lie outside the range.
    if (!present(key)) return missing;
    std::string problem;
    const double number = bb::readNumberWithin(dictionary_, key, range, whole, missing, problem);
    if (!problem.empty()) {
        char used[40];
        std::snprintf(used, sizeof used, "; %g is used", missing);
        logOnce("number " + key, std::string(kFile) + ": \"" + key + "\" " + problem + used);
    }
    return number;
}

// A missing or broken number gives 0 even where the range excludes it: use_effect_index accepts 1
// to 3 but can still read as 0.
int PlaneGameInfo::getInt(const std::string& key, bb::NumberRange range) {
    return static_cast<int>(getNumber(key, range, true, 0));
}

float PlaneGameInfo::getFloat(const std::string& key, bb::NumberRange range, float missing) {
    return static_cast<float>(getNumber(key, range, false, missing));
}

int PlaneGameInfo::getGameDirection() { return getInt("game_direction_landscape", {0, 1}); }
int PlaneGameInfo::getBgCount() { return getInt("bg_count", kBackgroundCounts); }
std::string PlaneGameInfo::getPlayerImage() { return getString("player_image"); }
float PlaneGameInfo::getPlayerImageScale() { return getFloat("player_image_scale", kScales, 1.0f); }
int PlaneGameInfo::getUseEffectIndex() { return getInt("use_effect_index", {1, 3}); }
std::string PlaneGameInfo::getEnemyPlist() { return getString("enemy_plist"); }
std::string PlaneGameInfo::getEnemyImage(int kind) { return getString(indexed("enemy_%d_image", kind)); }
float PlaneGameInfo::getEnemyImageScale(int kind) { return getFloat(indexed("enemy_%d_image_scale", kind), kScales, 1.0f); }
std::string PlaneGameInfo::getEffectPlist() { return getString("effect_plist"); }
std::string PlaneGameInfo::getEffectImage(int index) { return getString(indexed("effect_%d_image", index)); }
int PlaneGameInfo::getEffectImageStart(int index) { return getInt(indexed("effect_%d_start", index), kFrameNumbers); }
int PlaneGameInfo::getEffectImageEnd(int index) { return getInt(indexed("effect_%d_end", index), kFrameNumbers); }
std::string PlaneGameInfo::getBulletPlist() { return getString("bullet_plist"); }
std::string PlaneGameInfo::getBulletImage() { return getString("bullet_image"); }
std::string PlaneGameInfo::getBulletImageFormat() { return getString("bullet_image_format"); }
int PlaneGameInfo::getBulletImageStart() { return getInt("bullet_start", kFrameNumbers); }
int PlaneGameInfo::getBulletImageEnd() { return getInt("bullet_end", kFrameNumbers); }
float PlaneGameInfo::getBulletImageChange() { return getFloat("bullet_image_change", kFrameSeconds, 0.1f); }

std::string PlaneGameInfo::checkedPattern(const std::string& key) {
    std::string pattern = getString(key);
    // An empty pattern leaves here unlogged, because present has already reported a missing key
    // and isSafe would reject the empty text.
    if (pattern.empty() || FrameNamePattern::isSafe(pattern)) return pattern;
    logOnce("pattern " + key, std::string(kFile) + ": \"" + key + "\" is not a pattern with one integer conversion; no frames");
    return std::string();
}

// Start 1 and end 3 with "b_%02d.png" give b_01.png, b_02.png and b_03.png. If only the end is
// missing, it reads as 0, below the start, and the list is empty.
std::vector<std::string> PlaneGameInfo::getBulletFrameNames() {
    return FrameNamePattern::names(checkedPattern("bullet_image_format"), getBulletImageStart(), getBulletImageEnd());
}

// The end number isn't consulted, so this can return a name even when the full list is empty.
std::string PlaneGameInfo::getBulletFirstFrame() {
    return FrameNamePattern::format(checkedPattern("bullet_image_format"), getBulletImageStart());
}

// The index picks all three keys: 2 reads effect_2_image, effect_2_start and effect_2_end.
std::vector<std::string> PlaneGameInfo::getEffectFrameNames(int index) {
    return FrameNamePattern::names(checkedPattern(indexed("effect_%d_image", index)), getEffectImageStart(index),
                                   getEffectImageEnd(index));
}

std::string PlaneGameInfo::getEffectFirstFrame(int index) {
    return FrameNamePattern::format(checkedPattern(indexed("effect_%d_image", index)), getEffectImageStart(index));
}

}  // namespace PG
