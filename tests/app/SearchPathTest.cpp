/*
 * Checks how bare and folder-qualified names resolve once AppDelegate::appendSearchPaths has added
 * the game's folders. Each test writes small files under a temporary root, appends the paths to
 * the shared FileUtils instance and asks it for full paths. The instance is destroyed before and
 * after each test, so that search paths and remembered lookups do not carry over.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class SearchPaths : public ::testing::Test {
protected:
    void SetUp() override {
        bb::FileUtils::destroyInstance();
        bb::FileUtils::getInstance()->setResourceRoot(root_.string());
    }
    void TearDown() override { bb::FileUtils::destroyInstance(); }
    void put(const std::string& relative, const std::string& text) {
        // An ofstream does not create folders, so the parent has to exist before the file is
        // opened.
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    std::string resolve(const std::string& name) {
        return bb::FileUtils::getInstance()->fullPathForFilename(name);
    }
    // Must stay declared before root_, whose initialiser uses it, since members are built in
    // declaration order.
    TempDir dir_;
    fs::path root_ = dir_ / "root";   // absent until a test puts a file there
};

TEST_F(SearchPaths, SevenFoldersAreAppendedInOrder) {
    AppDelegate::appendSearchPaths();
    const auto& paths = bb::FileUtils::getInstance()->getSearchPaths();
    const char* expected[] = {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"};
    ASSERT_EQ(paths.size(), 7u);
    // Each path comes back joined to the root and with a trailing slash, which the folder names
    // lack.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(paths[i], (root_ / expected[i]).string() + "/");
}

TEST_F(SearchPaths, BareNameIsFoundInItsFolderAndAnEarlierFolderWins) {
    put("minigame3/minigame3.xml", "plane");
    AppDelegate::appendSearchPaths();
    EXPECT_EQ(resolve("minigame3.xml"), (root_ / "minigame3/minigame3.xml").string());

    put("game/minigame3.xml", "game");
    bb::FileUtils::getInstance()->setSearchPaths({});  // forget what was resolved
    AppDelegate::appendSearchPaths();
    EXPECT_EQ(resolve("minigame3.xml"), (root_ / "game/minigame3.xml").string());
    EXPECT_EQ(bb::FileUtils::getInstance()->getStringFromFile("minigame3.xml"), "game");
}

TEST_F(SearchPaths, NamesWithAFolderResolveFromTheRoot) {
    put("sound/pressed.mp3", "x");
    put("equipments/sjl.xml", "y");
    AppDelegate::appendSearchPaths();
    EXPECT_EQ(resolve("sound/pressed.mp3"), (root_ / "sound/pressed.mp3").string());
    EXPECT_EQ(resolve("equipments/sjl.xml"), (root_ / "equipments/sjl.xml").string());
    EXPECT_EQ(resolve("missing.xml"), "");
}

}  // namespace
