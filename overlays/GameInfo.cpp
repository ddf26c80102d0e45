/*
 * Keeps one map of the game info file and looks texts up in it. The map is filled when getInstance
 * first makes the object and stays until destroyInstance.
 */
#include "overlays/GameInfo.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

const char* const GameInfo::kFile = "game_info.xml";

namespace {
GameInfo* s_instance = nullptr;
}

GameInfo* GameInfo::getInstance() {
    if (!s_instance) {
        s_instance = new GameInfo();
        s_instance->m_info = bb::FileUtils::getInstance()->getValueMapFromFile(kFile);
    }
    return s_instance;
}

void GameInfo::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

std::string GameInfo::stringFor(const std::string& key) const {
    auto found = m_info.find(key);
    // The type is tested before asString, so a value of another type under the key counts as
    // missing too.
    if (found == m_info.end() || found->second.getType() != bb::Value::Type::String) {
        bb::log("GameInfo: %s has no text %s", kFile, key.c_str());
        return std::string();
    }
    return found->second.asString();
}
