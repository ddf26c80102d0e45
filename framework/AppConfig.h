#pragma once

#include <string>

// Deployment settings that the content files do not fix: where the servers live and which
// pages the host opens. Read once at launch from the --config file (a plist dictionary);
// every key that is missing keeps its default.
struct AppConfig {
    std::string promotionServerUrl = "https://promo.boltbrawl.invalid/";    // ends with "/"
    std::string configServerUrl = "https://config.boltbrawl.invalid/";      // ends with "/"
    std::string makerWebUrl = "https://www.boltbrawl.invalid/";
    std::string makerSocialUrl = "https://social.boltbrawl.invalid/boltbrawl";
    std::string storePageUrl = "https://store.boltbrawl.invalid/app/boltbrawl";
    // false: a build without cross-promotion (key "promotion", docs/config.md): no catalogue
    // request, no thumb, no promotion dialog, no more-games buttons.
    bool promotion = true;

    static AppConfig& current();

    // Overlays the keys found in `path`; false when the file does not exist.
    bool loadFromFile(const std::string& path);
};
