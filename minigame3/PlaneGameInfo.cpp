#include "minigame3/PlaneGameInfo.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/ValueMapReads.h"
#include "engine/resources/FileUtils.h"
#include "minigame3/FrameNamePattern.h"

namespace PG {

const char* const PlaneGameInfo::kFile = "minigame3.xml";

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
    reported_.clear();
}

void PlaneGameInfo::logOnce(const std::string& what, const std::string& line) {
    if (reported_.insert(what).second) bb::log("%s", line.c_str());
}

std::string PlaneGameInfo::indexed(const char* pattern, int n) {
    // The key patterns are ours, and n is one of 1, 2, 3.
    char key[64];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

bool PlaneGameInfo::present(const std::string& key) {
    if (bb::hasValue(dictionary_, key)) return true;
    logOnce(key, std::string(kFile) + ": no key \"" + key + "\"");
    return false;
}

std::string PlaneGameInfo::getString(const std::string& key) { return present(key) ? bb::readString(dictionary_, key) : ""; }

int PlaneGameInfo::getInt(const std::string& key) { return present(key) ? bb::readInt(dictionary_, key) : 0; }

float PlaneGameInfo::getFloat(const std::string& key, float missing) {
    return present(key) ? bb::readFloat(dictionary_, key, missing) : missing;
}

int PlaneGameInfo::getGameDirection() { return getInt("game_direction_landscape"); }
int PlaneGameInfo::getBgCount() { return getInt("bg_count"); }
std::string PlaneGameInfo::getPlayerImage() { return getString("player_image"); }
float PlaneGameInfo::getPlayerImageScale() { return getFloat("player_image_scale", 1.0f); }
int PlaneGameInfo::getUseEffectIndex() { return getInt("use_effect_index"); }
std::string PlaneGameInfo::getEnemyPlist() { return getString("enemy_plist"); }
std::string PlaneGameInfo::getEnemyImage(int kind) { return getString(indexed("enemy_%d_image", kind)); }
float PlaneGameInfo::getEnemyImageScale(int kind) { return getFloat(indexed("enemy_%d_image_scale", kind), 1.0f); }
std::string PlaneGameInfo::getEffectPlist() { return getString("effect_plist"); }
std::string PlaneGameInfo::getEffectImage(int index) { return getString(indexed("effect_%d_image", index)); }
int PlaneGameInfo::getEffectImageStart(int index) { return getInt(indexed("effect_%d_start", index)); }
int PlaneGameInfo::getEffectImageEnd(int index) { return getInt(indexed("effect_%d_end", index)); }
std::string PlaneGameInfo::getBulletPlist() { return getString("bullet_plist"); }
std::string PlaneGameInfo::getBulletImage() { return getString("bullet_image"); }
std::string PlaneGameInfo::getBulletImageFormat() { return getString("bullet_image_format"); }
int PlaneGameInfo::getBulletImageStart() { return getInt("bullet_start"); }
int PlaneGameInfo::getBulletImageEnd() { return getInt("bullet_end"); }
float PlaneGameInfo::getBulletImageChange() { return getFloat("bullet_image_change", 0.1f); }

std::string PlaneGameInfo::checkedPattern(const std::string& key) {
    std::string pattern = getString(key);
    if (pattern.empty() || FrameNamePattern::isSafe(pattern)) return pattern;
    logOnce("pattern " + key, std::string(kFile) + ": \"" + key + "\" is not a pattern with one integer conversion; no frames");
    return std::string();
}

std::vector<std::string> PlaneGameInfo::getBulletFrameNames() {
    return FrameNamePattern::names(checkedPattern("bullet_image_format"), getBulletImageStart(), getBulletImageEnd());
}

std::string PlaneGameInfo::getBulletFirstFrame() {
    return FrameNamePattern::format(checkedPattern("bullet_image_format"), getBulletImageStart());
}

std::vector<std::string> PlaneGameInfo::getEffectFrameNames(int index) {
    return FrameNamePattern::names(checkedPattern(indexed("effect_%d_image", index)), getEffectImageStart(index),
                                   getEffectImageEnd(index));
}

std::string PlaneGameInfo::getEffectFirstFrame(int index) {
    return FrameNamePattern::format(checkedPattern(indexed("effect_%d_image", index)), getEffectImageStart(index));
}

}  // namespace PG
