// Loading layout files from the runtime tree: the home scene's names, and null (never a
// crash) for files that are missing or damaged.
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/LayoutBinary.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutSourceParser.h"
#include "engine/layout/Timeline.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "app/VideoBackends.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// These tests build nodes and timelines with LayoutLoader and check them against the built
// Resources tree or against small layouts of their own. For the latter, compile takes a source
// through the parser and LayoutBinary into a temporary file, whose path is then given to the
// loader. The loader's cache, the sprite frame cache, FileUtils and the autorelease pool are
// shared by the whole process, so SetUp prepares them and TearDown clears them around each test.
// Tests don't release the nodes they get; clearing the pool does that.
class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        bb::VideoBackends::installMedia();   // pictures and text decode without a window
        // A layout cached by an earlier test could otherwise answer for a file that this test has
        // just written.
        bb::LayoutLoader::purgeCache();
        auto* files = bb::FileUtils::getInstance();
        files->setResourceRoot(BOLTBRAWL_BINARY_DIR "/Resources");
        // The list is emptied before the folders are added, so the lookup order depends on the
        // loop below alone. With these folders a bare name is enough: scene_home.csb is found in
        // game.
        files->setSearchPaths({});
        for (const char* p : {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"})
            files->addSearchPath(p);
    }
    void TearDown() override {
        // The pool goes first, so that the nodes it holds are released while the frame cache and
        // FileUtils still exist.
        bb::AutoreleasePool::getInstance()->clear();
        bb::LayoutLoader::purgeCache();
        bb::SpriteFrameCache::destroyInstance();
        bb::FileUtils::destroyInstance();
    }
    // Compiles a layout source into a .csb in the temp folder, as the build does.
    std::string compile(const char* name, const std::string& source) {
        bb::LayoutDocument doc;
        std::string error;
        // ASSERT_TRUE can't be used here, because it returns without a value and this method
        // returns a string. After a failed parse the method carries on, and the test is already
        // marked as failed.
        EXPECT_TRUE(bb::LayoutSourceParser::parse(source, doc, error)) << error;
        std::vector<uint8_t> bytes = bb::LayoutBinary::write(doc);
        std::string path = ::testing::TempDir() + name;
        // Binary mode keeps the bytes unchanged, and the unnamed stream closes at the end of the
        // statement, so the file is complete before the loader opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
};

TEST_F(LayoutLoaderTest, EveryNodeKindIsBuiltWithItsFields) {
    const std::string path = compile("kinds.csb", R"(<layout size="1024,768">
  <sheet file="home.plist"/>
  <node name="group" position="100,200" anchor="0,1" size="50,40" scale="2,0.5" rotation="30"
        opacity="100" color="#808080" visible="false" tag="42">
    <sprite name="from_frame" image="home_gear.png" source="frame" z="3"/>
    <sprite name="from_file" image="background.jpg" z="-1"/>
    <button name="play" normal="home_button_start.png" source="frame" position="5,6"/>
    <image name="picture" image="background.jpg" scale="0.25"/>
    <text name="label" font="Coalition.ttf" fontSize="32" textColor="#FFD23F" text="Hello"/>
    <sprite name="missing" image="no_such_picture.png"/>
  </node>
</layout>)");
    bb::Node* root = bb::LayoutLoader::createNode(path);
    ASSERT_NE(root, nullptr);
    bb::Node* group = root->getChildByName("group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getTag(), 42);
    EXPECT_EQ(group->getPosition(), bb::Vec2(100, 200));
    EXPECT_EQ(group->getAnchorPoint(), bb::Vec2(0, 1));
    EXPECT_FLOAT_EQ(group->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(group->getScaleX(), 2);
    EXPECT_FLOAT_EQ(group->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(group->getRotation(), 30);
    EXPECT_EQ(group->getOpacity(), 100);
    // Hex 80 is 128, so #808080 gives 128 in each channel.
    EXPECT_EQ(group->getColor(), bb::Color3B(128, 128, 128));
    EXPECT_FALSE(group->isVisible());

    auto* frameSprite = group->getChildByName<bb::Sprite*>("from_frame");
    ASSERT_NE(frameSprite, nullptr);
    EXPECT_NE(frameSprite->getSpriteFrame(), nullptr);           // the layout's sheet was loaded
    EXPECT_FLOAT_EQ(frameSprite->getContentSize().width, 100);   // the picture's own size
    EXPECT_EQ(frameSprite->getLocalZOrder(), 3);
    EXPECT_EQ(frameSprite->getAnchorPoint(), bb::Vec2(0.5f, 0.5f));   // the class's default kept
    auto* fileSprite = group->getChildByName<bb::Sprite*>("from_file");
    ASSERT_NE(fileSprite, nullptr);
    EXPECT_FLOAT_EQ(fileSprite->getContentSize().width, 1760);   // the picture's own size
    // from_file comes second in the source yet is child 0, so the children are ordered by z and
    // not by their place in the file.
    EXPECT_EQ(group->getChildren().at(0), fileSprite);             // z -1 draws first

    auto* button = group->getChildByName<bb::Button*>("play");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), bb::Vec2(5, 6));
    // The source gives the button no size, so its width comes from the normal picture.
    EXPECT_FLOAT_EQ(button->getContentSize().width, 252);
    auto* image = group->getChildByName<bb::ImageView*>("picture");
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.25f);
    auto* text = group->getChildByName<bb::Text*>("label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_FLOAT_EQ(text->getFontSize(), 32);
    // The source colour has no alpha part; the text gets 255, fully opaque.
    EXPECT_EQ(text->getTextColor(), bb::Color4B(0xFF, 0xD2, 0x3F, 255));

    // A picture that cannot be loaded leaves a plain node with its name in its place.
    bb::Node* missing = group->getChildByName("missing");
    ASSERT_NE(missing, nullptr);
    // The lookup by name still succeeds, so code asking for this child gets a node and not null,
    // but the node must not be a Sprite.
    EXPECT_EQ(dynamic_cast<bb::Sprite*>(missing), nullptr);
}

TEST_F(LayoutLoaderTest, HomeLayoutHasTheNamesTheSceneAsksFor) {
    // The bare name goes through the search paths, as opposed to the full temporary paths that
    // compile returns.
    bb::Node* root = bb::LayoutLoader::createNode("scene_home.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getContentSize().width, 1024);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 768);
    bb::Node* menu = root->getChildByName("menu");
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"menu_start", "menu_battle", "button_more_game", "button_rate"})
        EXPECT_NE(menu->getChildByName<bb::Button*>(name), nullptr) << name;
    EXPECT_NE(menu->getChildByName("node_five2one"), nullptr);

    bb::Node* found = nullptr;
    // menu_start is a child of menu and not of the root, so the "//" search has to go below the
    // first level to find it.
    root->enumerateChildren("//menu_start", [&](bb::Node* n) {
        found = n;
        return true;
    });
    // Comparing pointers shows that both ways of looking up lead to the same node, not to two of
    // the same name.
    EXPECT_EQ(found, menu->getChildByName("menu_start"));

    bb::Timeline* timeline = bb::LayoutLoader::createTimeline("scene_home.csb");
    ASSERT_NE(timeline, nullptr);
    // These names and the durations below are tied to the home layout: renaming an animation or
    // changing its length there has to be matched here.
    for (const char* name : {"entering", "looping", "leaving"}) EXPECT_TRUE(timeline->hasAnimation(name)) << name;
    EXPECT_NEAR(timeline->getDuration("entering"), 1.0f, 1e-4);
    EXPECT_NEAR(timeline->getDuration("looping"), 2.0f, 1e-4);
    EXPECT_NEAR(timeline->getDuration("leaving"), 0.5f, 1e-4);
}

TEST_F(LayoutLoaderTest, MissingOrDamagedFilesGiveNull) {
    const std::string dir = ::testing::TempDir();
    std::ifstream in(BOLTBRAWL_BINARY_DIR "/Resources/game/scene_home.csb", std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of reading the file into a string.
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as an empty string. The cut case would then repeat the
    // empty one and the tail case would hold nothing but "junk", so the test stops here instead.
    ASSERT_GT(good.size(), 100u);
    struct Case { const char* name; std::string bytes; };
    // The cut file ends halfway through the data, and the tail file is a whole layout with four
    // bytes too many; both have to be refused in full, with no partly built tree.
    const Case cases[] = {
        {"empty.csb", ""},
        {"text.csb", "<layout size='1024,768'/>"},       // the source, not the compiled file
        {"cut.csb", good.substr(0, good.size() / 2)},
        {"tail.csb", good + "junk"},
    };
    for (const Case& c : cases) {
        std::string path = dir + c.name;
        // Writing a std::string goes by its length, so zero bytes inside the compiled layout don't
        // end the output early.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(bb::LayoutLoader::createNode(path), nullptr) << c.name;
        // This asks for the same path right after createNode failed on it, so a failed load must
        // not leave anything behind that a later call would accept.
        EXPECT_EQ(bb::LayoutLoader::createTimeline(path), nullptr) << c.name;
    }
    // Here no search folder holds the name, so the lookup itself fails before there are any bytes
    // to read.
    EXPECT_EQ(bb::LayoutLoader::createNode("no_such_layout.csb"), nullptr);
    EXPECT_EQ(bb::LayoutLoader::createTimeline("no_such_layout.csb"), nullptr);
}

}  // namespace
