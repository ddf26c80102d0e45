// Loading layout files from the runtime tree: the home scene's names, and null (never a
// crash) for files that are missing or damaged.
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        bb::LayoutLoader::purgeCache();
        auto* files = bb::FileUtils::getInstance();
        files->setResourceRoot(BOLTBRAWL_BINARY_DIR "/Resources");
        files->setSearchPaths({});
        for (const char* p : {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"})
            files->addSearchPath(p);
    }
    void TearDown() override {
        bb::AutoreleasePool::getInstance()->clear();
        bb::LayoutLoader::purgeCache();
        bb::FileUtils::destroyInstance();
    }
};

TEST_F(LayoutLoaderTest, HomeLayoutHasTheNamesTheSceneAsksFor) {
    bb::Node* root = bb::LayoutLoader::createNode("scene_home.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getContentSize().width, 1024);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 768);
    bb::Node* menu = root->getChildByName("menu");
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"menu_start", "menu_battle", "button_more_game", "button_rate", "node_five2one"})
        EXPECT_NE(menu->getChildByName(name), nullptr) << name;

    bb::Node* found = nullptr;
    root->enumerateChildren("//menu_start", [&](bb::Node* n) {
        found = n;
        return true;
    });
    EXPECT_EQ(found, menu->getChildByName("menu_start"));

    bb::Timeline* timeline = bb::LayoutLoader::createTimeline("scene_home.csb");
    ASSERT_NE(timeline, nullptr);
    for (const char* name : {"entering", "looping", "leaving"}) EXPECT_TRUE(timeline->hasAnimation(name)) << name;
    EXPECT_NEAR(timeline->getDuration("entering"), 1.0f, 1e-4);
    EXPECT_NEAR(timeline->getDuration("looping"), 2.0f, 1e-4);
    EXPECT_NEAR(timeline->getDuration("leaving"), 0.5f, 1e-4);
}

TEST_F(LayoutLoaderTest, MissingOrDamagedFilesGiveNull) {
    const std::string dir = ::testing::TempDir();
    std::ifstream in(BOLTBRAWL_BINARY_DIR "/Resources/game/scene_home.csb", std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 100u);
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"empty.csb", ""},
        {"text.csb", "<layout size='1024,768'/>"},       // the source, not the compiled file
        {"cut.csb", good.substr(0, good.size() / 2)},
        {"tail.csb", good + "junk"},
    };
    for (const Case& c : cases) {
        std::string path = dir + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(bb::LayoutLoader::createNode(path), nullptr) << c.name;
        EXPECT_EQ(bb::LayoutLoader::createTimeline(path), nullptr) << c.name;
    }
    EXPECT_EQ(bb::LayoutLoader::createNode("no_such_layout.csb"), nullptr);
    EXPECT_EQ(bb::LayoutLoader::createTimeline("no_such_layout.csb"), nullptr);
}

}  // namespace
