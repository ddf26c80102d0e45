#include "framework/AppConfig.h"

#include "engine/core/ValueMapReads.h"
#include "engine/resources/FileUtils.h"

AppConfig& AppConfig::current() {
    static AppConfig config;
    return config;
}

bool AppConfig::loadFromFile(const std::string& path) {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;  // the caller says so, once
    const bb::ValueMap map = files->getValueMapFromFile(path);
    const std::pair<const char*, std::string*> keys[] = {
        {"promotion_server_url", &promotionServerUrl}, {"config_server_url", &configServerUrl},
        {"maker_web_url", &makerWebUrl},               {"maker_social_url", &makerSocialUrl},
        {"store_page_url", &storePageUrl},
    };
    for (const auto& [key, field] : keys) {
        const std::string value = bb::readString(map, key);
        if (!value.empty()) *field = value;
    }
    // <false/> or <true/>; a missing key or one that is not a scalar keeps the default.
    promotion = bb::readBool(map, "promotion", promotion);
    return true;
}
