/*
 * Writes small property lists into a temporary directory, loads each into an AppConfig and checks
 * the fields. One test covers text keys that are set, empty or absent, then a missing file; the
 * other runs a table of forms of the promotion switch.
 */
#include "framework/AppConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(AppConfig, FileOverridesOnlyTheKeysItNamesAndBadFilesAreRefused) {
    TempDir dir;
    const fs::path path = dir / "config.plist";
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>config_server_url</key><string>http://127.0.0.1:8080/</string>
  <key>store_page_url</key><string>https://store.example.invalid/boltbrawl</string>
  <key>maker_web_url</key><string></string>
</dict></plist>)";
    AppConfig config;
    // Never loaded, so it holds the built-in values and the checks below need not spell them out.
    const AppConfig defaults;
    ASSERT_TRUE(config.loadFromFile(path.string()));
    EXPECT_EQ(config.configServerUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(config.storePageUrl, "https://store.example.invalid/boltbrawl");
    EXPECT_EQ(config.makerWebUrl, defaults.makerWebUrl);  // an empty value keeps the default
    EXPECT_EQ(config.promotionServerUrl, defaults.promotionServerUrl);
    fs::remove(path);

    EXPECT_FALSE(config.loadFromFile(path.string()));  // gone now
}

// "promotion": a build without promotion says <false/> (or the string "false"); a missing key
// keeps promotion on.
TEST(AppConfig, PromotionCanBeSwitchedOffForTheBuild) {
    TempDir dir;
    const fs::path path = dir / "config.plist";
    // The last entry names a different key, so its true can only be the default surviving a
    // successful load.
    const std::pair<const char*, bool> cases[] = {
        {"<key>promotion</key><false/>", false},
        {"<key>promotion</key><string>false</string>", false},
        {"<key>promotion</key><true/>", true},
        {"<key>store_page_url</key><string>https://store.example.invalid/</string>", true},
    };
    for (const auto& [entry, expected] : cases) {
        SCOPED_TRACE(entry);
        // Opening truncates the previous case's file, and the temporary stream closes at the
        // semicolon, so the load below reads complete text.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << entry
                            << "</dict></plist>";
        // A new object per case keeps an earlier false from leaking into the case without the key.
        AppConfig config;
        EXPECT_TRUE(config.promotion);   // the default
        ASSERT_TRUE(config.loadFromFile(path.string()));
        EXPECT_EQ(config.promotion, expected);
    }
}

}  // namespace
