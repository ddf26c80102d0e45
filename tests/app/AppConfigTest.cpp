#include "framework/AppConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(AppConfig, FileOverridesOnlyTheKeysItNamesAndBadFilesAreRefused) {
    const fs::path path = fs::temp_directory_path() / ("boltbrawl-config-" + std::to_string(::getpid()) + ".plist");
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>config_server_url</key><string>http://127.0.0.1:8080/</string>
  <key>store_page_url</key><string>https://store.example.invalid/boltbrawl</string>
  <key>maker_web_url</key><string></string>
</dict></plist>)";
    AppConfig config;
    const AppConfig defaults;
    ASSERT_TRUE(config.loadFromFile(path.string()));
    EXPECT_EQ(config.configServerUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(config.storePageUrl, "https://store.example.invalid/boltbrawl");
    EXPECT_EQ(config.makerWebUrl, defaults.makerWebUrl);  // an empty value keeps the default
    EXPECT_EQ(config.promotionServerUrl, defaults.promotionServerUrl);
    fs::remove(path);

    EXPECT_FALSE(config.loadFromFile(path.string()));  // gone now
}

}  // namespace
