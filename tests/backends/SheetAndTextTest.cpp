// Sprite sheets read from our plist format, pictures through the texture cache, and text
// that is rasterised only when it changes; real SDL_image and SDL_ttf, no window needed.

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureHeader.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/video/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/ui/Text.h"
#include "engine/render/sdl/SdlFontRasterizer.h"
#include "engine/resources/codec/RowImageDecoder.h"
#include "engine/resources/PngWriter.h"
#include "app/VideoBackends.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <random>

#include "tests/support/TempDir.h"

using namespace bb;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

std::string frame(const std::string& name, int x, int y, int w, int h) {
    return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x) + "</integer><key>y</key><integer>" +
           std::to_string(y) + "</integer><key>w</key><integer>" + std::to_string(w) + "</integer><key>h</key><integer>" +
           std::to_string(h) + "</integer></dict>";
}

// A frame whose picture was trimmed: its extra keys as the sheet packer writes them ("" leaves a key out).
std::string trimmedFrame(const std::string& name, int w, int h, const std::string& sourceColorRect,
                         const std::string& sourceSize) {
    std::string keys = frame(name, 0, 0, w, h);
    keys.erase(keys.size() - std::string("</dict>").size());
    if (!sourceColorRect.empty()) keys += "<key>sourceColorRect</key><string>" + sourceColorRect + "</string>";
    if (!sourceSize.empty()) keys += "<key>sourceSize</key><string>" + sourceSize + "</string>";
    return keys + "</dict>";
}

class SheetAndTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        VideoBackends::installMedia();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        FileUtils::getInstance()->addSearchPath("sheets");
        // A 64 x 32 sheet: left half red, right half blue.
        std::vector<uint8_t> rgba(64 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgba[(y * 64 + x) * 4];
                p[0] = x < 32 ? 255 : 0; p[1] = 0; p[2] = x < 32 ? 0 : 255; p[3] = 255;
            }
        dir.write("sheets/.keep", "");
        ASSERT_TRUE(savePng(dir / "sheets/toys.png", 64, 32, rgba.data()));
    }
    // sheets/toys.plist over the fixture's toys.png, holding `frames` (frame() entries).
    void writeToySheet(const std::string& frames) {
        dir.write("sheets/toys.plist",
                  plist("<key>texture</key><string>toys.png</string><key>frames</key><dict>" + frames + "</dict>"));
    }
    // The frame "f" (20 x 16 at (4, 2) of the sheet) read from a sheet that gives it `key` = `text`.
    // Frame "f" (4, 2, 20 x 16) with a string for each key that has text.
    SpriteFrame* frameWithKey(const std::string& key, const std::string& text, const std::string& key2 = "",
                              const std::string& text2 = "") {
        SpriteFrameCache::destroyInstance();
        std::string keys = frame("f", 4, 2, 20, 16);
        keys.erase(keys.size() - std::string("</dict>").size());
        if (!key.empty()) keys += "<key>" + key + "</key><string>" + text + "</string>";
        if (!key2.empty()) keys += "<key>" + key2 + "</key><string>" + text2 + "</string>";
        keys += "</dict>";
        writeToySheet(keys);
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("toys.plist"));
        return SpriteFrameCache::getInstance()->getSpriteFrameByName("f");
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        Director::getInstance()->reset();
    }
    TempDir dir;
};

TEST_F(SheetAndTextTest, SheetFilesAddTheirGoodFramesOnly) {
    struct Case {
        const char* label;
        std::string content;           // "" = no file at all
        bool loads;
        std::vector<std::string> frames;
    } cases[] = {
        {"two frames", plist("<key>texture</key><string>toys.png</string><key>frames</key><dict>" +
                             frame("red", 0, 0, 32, 32) + frame("blue", 32, 0, 32, 32) + "</dict>"),
         true, {"red", "blue"}},
        {"a frame outside the picture is skipped",
         plist("<key>texture</key><string>toys.png</string><key>frames</key><dict>" + frame("red", 0, 0, 32, 32) +
               frame("beyond", 40, 0, 32, 32) + "</dict>"),
         true, {"red"}},
        {"a frame without its height is skipped",
         plist("<key>texture</key><string>toys.png</string><key>frames</key><dict>" + frame("red", 0, 0, 32, 32) +
               "<key>half</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
               "<key>w</key><integer>4</integer></dict></dict>"),
         true, {"red"}},
        {"a frame past the int limit is skipped",
         plist("<key>texture</key><string>toys.png</string><key>frames</key><dict>" + frame("red", 0, 0, 32, 32) +
               frame("wraps", 2147483600, 2147483600, 100, 100) + "</dict>"),
         true, {"red"}},
        {"no texture named", plist("<key>frames</key><dict>" + frame("red", 0, 0, 32, 32) + "</dict>"), false, {}},
        {"texture file missing", plist("<key>texture</key><string>gone.png</string><key>frames</key><dict>" +
                                       frame("red", 0, 0, 32, 32) + "</dict>"), false, {}},
        {"malformed file", "<plist><dict><key>texture", false, {}},
        {"no file", "", false, {}},
    };
    for (const Case& c : cases) {
        SpriteFrameCache::destroyInstance();
        if (!c.content.empty()) dir.write("sheets/toys.plist", c.content);
        else std::remove((dir / "sheets/toys.plist").c_str());
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        EXPECT_EQ(c.loads, cache->addSpriteFramesWithFile("toys.plist")) << c.label;
        EXPECT_EQ(c.frames.size(), cache->count()) << c.label;
        for (const std::string& name : c.frames) EXPECT_TRUE(cache->hasSpriteFrame(name)) << c.label << ": " << name;
    }
}

// A trimmed frame keeps where its kept part lay in the original picture; an old sheet's
// frame is its whole picture; a trim that does not fit its frame drops the frame.
TEST_F(SheetAndTextTest, TrimmedFramesKnowTheirOriginalSizeAndPlace) {
    struct Case {
        const char* label;
        std::string frameKeys;
        bool added;
        Vec2 offset;
        Size original;
    } cases[] = {
        {"untrimmed", frame("f", 0, 0, 10, 12), true, {0, 0}, {10, 12}},
        {"trimmed", trimmedFrame("f", 10, 12, "{{3,4},{10,12}}", "{20,30}"), true, {3, 4}, {20, 30}},
        {"kept part at the far corner", trimmedFrame("f", 10, 12, "{{10,18},{10,12}}", "{20,30}"), true, {10, 18},
         {20, 30}},
        {"kept part of another size", trimmedFrame("f", 10, 12, "{{3,4},{11,12}}", "{20,30}"), false, {}, {}},
        {"kept part past the original", trimmedFrame("f", 10, 12, "{{11,4},{10,12}}", "{20,30}"), false, {}, {}},
        {"negative place", trimmedFrame("f", 10, 12, "{{-1,4},{10,12}}", "{20,30}"), false, {}, {}},
        {"no original size", trimmedFrame("f", 10, 12, "{{3,4},{10,12}}", ""), false, {}, {}},
        {"no place", trimmedFrame("f", 10, 12, "", "{20,30}"), false, {}, {}},
        {"text after the rectangle", trimmedFrame("f", 10, 12, "{{3,4},{10,12}}x", "{20,30}"), false, {}, {}},
        {"not numbers", trimmedFrame("f", 10, 12, "{{a,4},{10,12}}", "{20,30}"), false, {}, {}},
    };
    for (const Case& c : cases) {
        SpriteFrameCache::destroyInstance();
        writeToySheet(frame("red", 0, 0, 32, 32) + c.frameKeys);
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        ASSERT_TRUE(cache->addSpriteFramesWithFile("toys.plist")) << c.label;
        ASSERT_EQ(c.added, cache->hasSpriteFrame("f")) << c.label;
        if (!c.added) continue;
        SpriteFrame* f = cache->getSpriteFrameByName("f");
        EXPECT_EQ(Rect(0, 0, 10, 12), f->getRect()) << c.label;
        EXPECT_EQ(c.offset, f->getOffsetInOriginal()) << c.label;
        EXPECT_EQ(c.original, f->getOriginalSize()) << c.label;
        Sprite* sprite = Sprite::createWithSpriteFrame(f);
        EXPECT_EQ(c.original, sprite->getContentSize()) << c.label << ": a sprite keeps the original size";
    }
}

// A frame cut into bands keeps them in sheet pixels; bands that do not fit (outside the frame,
// out of order, overlapping, too many, not the packer's text) leave the frame drawn whole.
TEST_F(SheetAndTextTest, BandedFramesKeepBandsThatFitAndAreDrawnWholeOtherwise) {
    struct Case {
        const char* label;
        std::string bands;
        std::vector<Rect> expected;   // in the sheet; empty: drawn whole
    } cases[] = {
        {"one band", "{{0,0},{20,16}}", {Rect(4, 2, 20, 16)}},
        {"three bands", "{{6,0},{8,4}},{{0,4},{20,8}},{{5,12},{10,4}}",
         {Rect(10, 2, 8, 4), Rect(4, 6, 20, 8), Rect(9, 14, 10, 4)}},
        {"a clear gap between bands", "{{0,0},{20,4}},{{0,10},{20,6}}", {Rect(4, 2, 20, 4), Rect(4, 12, 20, 6)}},
        {"six bands, the most", "{{0,0},{1,1}},{{0,1},{1,1}},{{0,2},{1,1}},{{0,3},{1,1}},{{0,4},{1,1}},{{0,5},{1,1}}",
         {Rect(4, 2, 1, 1), Rect(4, 3, 1, 1), Rect(4, 4, 1, 1), Rect(4, 5, 1, 1), Rect(4, 6, 1, 1), Rect(4, 7, 1, 1)}},
        {"seven bands", "{{0,0},{1,1}},{{0,1},{1,1}},{{0,2},{1,1}},{{0,3},{1,1}},{{0,4},{1,1}},{{0,5},{1,1}},{{0,6},{1,1}}",
         {}},
        {"wider than the frame", "{{1,0},{20,16}}", {}},
        {"below the frame", "{{0,8},{20,9}}", {}},
        {"overlapping", "{{0,0},{20,8}},{{0,7},{20,9}}", {}},
        {"out of order", "{{0,8},{20,8}},{{0,0},{20,8}}", {}},
        {"empty band", "{{0,0},{0,16}}", {}},
        {"negative place", "{{-1,0},{10,16}}", {}},
        {"text after the bands", "{{0,0},{20,16}}x", {}},
        {"a comma too many", "{{0,0},{20,16}},", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = frameWithKey("bands", c.bands);
        ASSERT_TRUE(f) << c.label << ": a frame with bad bands is still drawn, whole";
        EXPECT_EQ(c.expected, f->getBands()) << c.label;
    }
}

// A frame's opaque insides are kept in sheet pixels; they may overlap and come in any order,
// but insides that do not fit (outside the frame, more than three, not the packer's text) are
// all left out, and the frame draws as before.
TEST_F(SheetAndTextTest, OpaqueInsidesThatFitTheFrameAreKeptAndOthersLeftOut) {
    struct Case {
        const char* label;
        std::string insides;
        std::vector<Rect> expected;   // in the sheet
    } cases[] = {
        {"one", "{{2,3},{10,8}}", {Rect(6, 5, 10, 8)}},
        {"three, overlapping and bottom first", "{{0,8},{20,8}},{{0,0},{20,9}},{{1,1},{2,2}}",
         {Rect(4, 10, 20, 8), Rect(4, 2, 20, 9), Rect(5, 3, 2, 2)}},
        {"four", "{{0,0},{1,1}},{{0,1},{1,1}},{{0,2},{1,1}},{{0,3},{1,1}}", {}},
        {"wider than the frame", "{{1,0},{20,16}}", {}},
        {"empty", "{{0,0},{0,16}}", {}},
        {"text after them", "{{0,0},{20,16}}x", {}},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = frameWithKey("opaque", c.insides);
        ASSERT_TRUE(f) << c.label;
        EXPECT_EQ(c.expected, f->getOpaqueInsides()) << c.label;
        EXPECT_EQ(Rect(4, 2, 20, 16), f->getRect()) << c.label;
    }
}

// Further insides ride on the frame's insides: kept when they fit, like them; left out (the
// insides kept) when they do not, and never kept for a frame without insides.
TEST_F(SheetAndTextTest, FurtherOpaqueInsidesAreKeptOnlyBesideInsidesAndWhenTheyFit) {
    struct Case {
        const char* label;
        std::string insides, further;
        std::vector<Rect> expected;   // the further ones, in the sheet
    } cases[] = {
        {"one", "{{2,3},{10,8}}", "{{0,5},{20,4}}", {Rect(4, 7, 20, 4)}},
        {"one over the inside", "{{2,3},{10,8}}", "{{2,3},{10,8}}", {Rect(6, 5, 10, 8)}},
        {"two", "{{2,3},{10,8}}", "{{0,5},{20,4}},{{4,0},{3,16}}", {}},
        {"taller than the frame", "{{2,3},{10,8}}", "{{0,0},{20,17}}", {}},
        {"without insides", "", "{{0,5},{20,4}}", {}},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = frameWithKey(c.insides.empty() ? "" : "opaque", c.insides, "opaqueMore", c.further);
        ASSERT_TRUE(f) << c.label;
        EXPECT_EQ(c.expected, f->getFurtherOpaqueInsides()) << c.label;
        EXPECT_EQ(c.insides.empty() ? 0u : 1u, f->getOpaqueInsides().size()) << c.label << ": the insides as before";
    }
}

// A frame's outline is kept in sheet pixels when it is a strictly convex polygon of 3 to 8 corners
// inside the frame, counter-clockwise as the picture is seen; any other leaves the frame drawn
// as before (its bands and rectangle kept).
TEST_F(SheetAndTextTest, OutlinesThatAreConvexInsideTheFrameAreKeptAndOthersLeftOut) {
    struct Case {
        const char* label;
        std::string outline;
        std::vector<Vec2> expected;   // in the sheet; empty: none kept
    } cases[] = {
        {"a triangle", "{0,16},{20,16},{10,0}", {Vec2(4, 18), Vec2(24, 18), Vec2(14, 2)}},
        {"eight corners, in quarters and sixty-fourths",
         "{0.25,5},{0.25,11},{5,15.984375},{15,15.984375},{19.75,11},{19.75,5},{15,0.5},{5,0.5}",
         {Vec2(4.25f, 7), Vec2(4.25f, 13), Vec2(9, 17.984375f), Vec2(19, 17.984375f), Vec2(23.75f, 13),
          Vec2(23.75f, 7), Vec2(19, 2.5f), Vec2(9, 2.5f)}},
        {"the frame's own corners", "{0,0},{0,16},{20,16},{20,0}", {Vec2(4, 2), Vec2(4, 18), Vec2(24, 18), Vec2(24, 2)}},
        {"clockwise as seen", "{0,16},{10,0},{20,16}", {}},
        {"a corner on a straight edge", "{0,16},{10,16},{20,16},{10,0}", {}},
        {"not convex", "{0,0},{0,16},{20,16},{5,8}", {}},
        {"a corner past the frame", "{0,16},{20.5,16},{10,0}", {}},
        {"a corner above the frame", "{0,16},{20,16},{10,-0.5}", {}},
        {"two corners", "{0,16},{20,16}", {}},
        {"nine corners",
         "{0.25,5},{0.25,11},{5,15.9},{15,15.9},{19.75,11},{19.75,5},{19,3},{15,0.5},{5,0.5}", {}},
        {"not a number", "{0,16},{20,16},{nan,0}", {}},
        {"text after the corners", "{0,16},{20,16},{10,0}x", {}},
        {"a comma too many", "{0,16},{20,16},{10,0},", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = frameWithKey("outline", c.outline, "bands", "{{0,0},{20,16}}");
        ASSERT_TRUE(f) << c.label << ": a frame with a bad outline is still drawn";
        EXPECT_EQ(c.expected, f->getOutline()) << c.label;
        EXPECT_EQ(1u, f->getBands().size()) << c.label << ": the bands as before";
    }
}

// Asked for (a closed dialog asks), the end of the frame drops the pictures nothing shows any
// more; what the scene still shows and every sheet stay, and nothing goes unless asked.
TEST_F(SheetAndTextTest, TheFrameEndDropsWhatOnlyAClosedDialogShowedWhenAsked) {
    writeToySheet(frame("red", 0, 0, 32, 32));
    std::vector<uint8_t> small(8 * 8 * 4, 255);
    for (const char* name : {"scene.png", "dialog.png"}) ASSERT_TRUE(savePng(dir / name, 8, 8, small.data()));
    TextureCache* textures = TextureCache::getInstance();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("toys.plist"));
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    scene->addChild(Sprite::create("scene.png"));
    Node* dialog = Node::create();
    dialog->addChild(Sprite::create("dialog.png"));
    dialog->addChild(Sprite::createWithSpriteFrameName("red"));
    scene->addChild(dialog);
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);

    dialog->removeFromParentAndCleanup(true);
    director->stepFrame(1.0f / 60);
    EXPECT_NE(nullptr, textures->getTextureForKey("dialog.png")) << "not asked: kept until the next switch";

    director->dropUnusedPicturesAtFrameEnd();
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(nullptr, textures->getTextureForKey("dialog.png")) << "only the closed dialog showed it";
    EXPECT_NE(nullptr, textures->getTextureForKey("scene.png")) << "the scene still shows it";
    EXPECT_NE(nullptr, textures->getTextureForKey("toys.png")) << "sheets stay for the frames asked for by name";
    EXPECT_TRUE(Sprite::createWithSpriteFrameName("red"));
}

// A closed dialog names its own sheets: they go at the frame's end once no node shows a frame of
// theirs (another dialog still open keeps them), the sheets not named stay, and a frame of a
// dropped sheet loads it again when asked for.
TEST_F(SheetAndTextTest, TheFrameEndDropsTheNamedSheetsNothingShowsAnyMore) {
    writeToySheet(frame("red", 0, 0, 32, 32));
    dir.write("sheets/panels.plist", plist("<key>texture</key><string>panels.png</string><key>frames</key><dict>" +
                                           frame("panel", 0, 0, 8, 8) + "</dict>"));
    std::vector<uint8_t> small(8 * 8 * 4, 255);
    ASSERT_TRUE(savePng(dir / "sheets/panels.png", 8, 8, small.data()));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("toys.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("panels.plist"));
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Node* first = Sprite::createWithSpriteFrameName("panel");
    Node* second = Sprite::createWithSpriteFrameName("panel");
    scene->addChild(first);
    scene->addChild(second);
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);

    first->removeFromParentAndCleanup(true);
    director->dropUnusedPicturesAtFrameEnd({"panels.plist"});
    director->stepFrame(1.0f / 60);
    EXPECT_NE(nullptr, textures->getTextureForKey("panels.png")) << "the other dialog still shows a frame";

    second->removeFromParentAndCleanup(true);
    director->dropUnusedPicturesAtFrameEnd({"panels.plist"});
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(nullptr, textures->getTextureForKey("panels.png")) << "named, and nothing shows it";
    EXPECT_NE(nullptr, textures->getTextureForKey("toys.png")) << "not named this time: it stays";
    EXPECT_TRUE(frames->hasSpriteFrame("red"));
    EXPECT_TRUE(Sprite::createWithSpriteFrameName("panel")) << "asking again loads the sheet again";
    EXPECT_NE(nullptr, textures->getTextureForKey("panels.png"));
}

// At a scene switch the pictures and sheets that only the old scene showed are freed; what the
// new scene shows stays the very same texture, and a dropped sheet's frames load again on demand.
TEST_F(SheetAndTextTest, ASceneSwitchDropsWhatOnlyTheOldSceneShowed) {
    writeToySheet(frame("red", 0, 0, 32, 32) + frame("blue", 32, 0, 32, 32));
    std::vector<uint8_t> small(8 * 8 * 4, 255);
    for (const char* name : {"shared.png", "old.png", "new.png"}) ASSERT_TRUE(savePng(dir / name, 8, 8, small.data()));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("toys.plist"));
    Director* director = Director::getInstance();

    Scene* first = Scene::create();
    first->addChild(Sprite::createWithSpriteFrameName("red"));
    Sprite* sharedInFirst = Sprite::create("shared.png");
    first->addChild(sharedInFirst);
    first->addChild(Sprite::create("old.png"));
    Texture2D* shared = sharedInFirst->getTexture();
    director->runWithScene(first);
    director->stepFrame(1.0f / 60);
    ASSERT_EQ(3u, textures->count());  // shared, old and the sheet's picture

    Scene* second = Scene::create();
    Sprite* sharedInSecond = Sprite::create("shared.png");
    second->addChild(sharedInSecond);
    second->addChild(Sprite::create("new.png"));
    director->replaceScene(second);
    director->stepFrame(1.0f / 60);

    EXPECT_EQ(shared, sharedInSecond->getTexture()) << "a picture both scenes show is loaded once";
    EXPECT_NE(nullptr, textures->getTextureForKey("shared.png"));
    EXPECT_NE(nullptr, textures->getTextureForKey("new.png"));
    EXPECT_EQ(nullptr, textures->getTextureForKey("old.png")) << "only the old scene showed it";
    EXPECT_EQ(nullptr, textures->getTextureForKey("toys.png")) << "the sheet only the old scene showed";
    EXPECT_EQ(0u, frames->count());
    EXPECT_TRUE(frames->hasSpriteFrame("blue")) << "a dropped sheet's frames stay known";
    Sprite* blue = Sprite::createWithSpriteFrameName("blue");
    ASSERT_TRUE(blue) << "asking for a frame loads its sheet again";
    EXPECT_EQ(Rect(32, 0, 32, 32), blue->getTextureRect());
    EXPECT_EQ(2u, frames->count());

    // A sheet whose frame a node of the new scene shows stays, and so does its picture.
    Scene* third = Scene::create();
    third->addChild(blue);
    director->replaceScene(third);
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(2u, frames->count());
    EXPECT_NE(nullptr, textures->getTextureForKey("toys.png"));
}

// A scene that asks ahead for a sheet on entering (a game whose flyers come seconds later)
// keeps it through the switch though no node shows it yet; the next scene that does not ask
// lets it go.
class SheetAskingScene : public Scene {
public:
    static SheetAskingScene* create(const char* sheet) {
        SheetAskingScene* scene = initAndAutorelease(new SheetAskingScene());
        if (scene) scene->sheet_ = sheet;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        if (sheet_) SpriteFrameCache::getInstance()->prefetchSheet(sheet_);
    }

private:
    const char* sheet_ = nullptr;
};

TEST_F(SheetAndTextTest, ASheetTheNewSceneAsksAheadForOutlivesTheSwitch) {
    writeToySheet(frame("red", 0, 0, 32, 32));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("toys.plist"));
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    first->addChild(Sprite::createWithSpriteFrameName("red"));
    director->runWithScene(first);
    director->stepFrame(1.0f / 60);
    Texture2D* sheetPicture = textures->getTextureForKey("toys.png");
    ASSERT_NE(nullptr, sheetPicture);

    director->replaceScene(SheetAskingScene::create("toys.plist"));
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(sheetPicture, textures->getTextureForKey("toys.png")) << "asked ahead: the same picture, not decoded again";
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("toys.plist"));
    EXPECT_EQ(1u, frames->count());

    director->replaceScene(SheetAskingScene::create(nullptr));
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(nullptr, textures->getTextureForKey("toys.png")) << "a scene that does not ask lets it go";
    EXPECT_EQ(0u, frames->count());
}

TEST_F(SheetAndTextTest, FramesShareTheSheetTextureAndCanBeRemovedBySheet) {
    writeToySheet(frame("red", 0, 0, 32, 32) + frame("blue", 32, 0, 32, 32));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("toys.plist"));
    Sprite* blue = Sprite::createWithSpriteFrameName("blue");
    ASSERT_TRUE(blue);
    EXPECT_EQ(Size(32, 32), blue->getContentSize());
    EXPECT_EQ(Rect(32, 0, 32, 32), blue->getTextureRect());
    // The sheet's picture is the cache's, loaded once for the sheet and for a sprite of the file.
    Sprite* whole = Sprite::create("toys.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(blue->getTexture(), whole->getTexture());
    EXPECT_EQ(1u, TextureCache::getInstance()->count());
    // The texture keeps premultiplied pixels: opaque blue stays (0, 0, 255).
    const std::vector<uint8_t>& pixels = whole->getTexture()->getPixels();
    EXPECT_EQ(255, pixels[(0 * 64 + 40) * 4 + 2]);

    blue->setSpriteFrame("no such frame");
    EXPECT_EQ(Rect(32, 0, 32, 32), blue->getTextureRect()) << "unknown name: unchanged";
    EXPECT_EQ(nullptr, Sprite::createWithSpriteFrameName("no such frame"));
    EXPECT_EQ(nullptr, Sprite::create("missing.png"));

    cache->removeSpriteFramesFromFile("toys.plist");
    EXPECT_EQ(0u, cache->count());
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("toys.plist"));
}

// A downloaded picture is rewritten in place: the next load must show the new one, while a
// sprite that shows the old one keeps it.
TEST_F(SheetAndTextTest, RewritingAPictureThroughFileUtilsDropsItsCachedTexture) {
    auto pngBytes = [&](int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
        EXPECT_TRUE(savePng(dir / "scratch.png", w, h, rgba.data()));
        return FileUtils::getInstance()->getDataFromFile(dir / "scratch.png");
    };
    FileUtils* files = FileUtils::getInstance();
    const std::string path = dir / "sheets/promo.png";
    ASSERT_TRUE(files->writeDataToFile(pngBytes(2, 2), path));
    Sprite* old = Sprite::create("promo.png");
    ASSERT_TRUE(old);
    Texture2D* first = old->getTexture();
    EXPECT_EQ(first, TextureCache::getInstance()->addImage("promo.png")) << "cached";

    ASSERT_TRUE(files->writeDataToFile(pngBytes(4, 3), path));
    Texture2D* second = TextureCache::getInstance()->addImage("promo.png");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(4, second->getPixelsWide());
    EXPECT_EQ(first, old->getTexture()) << "the sprite keeps what it showed";
    EXPECT_EQ(2, old->getTexture()->getPixelsWide());
}

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (24 - 8 * i));
}

// A real, small PNG whose header is rewritten (with a valid checksum) to claim another size.
std::vector<uint8_t> pngClaiming(const TempDir& dir, uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    EXPECT_TRUE(savePng(dir / "small.png", 16, 16, rgba.data()));
    std::vector<uint8_t> png = FileUtils::getInstance()->getDataFromFile(dir / "small.png");
    putBigEndian(&png[16], width);
    putBigEndian(&png[20], height);
    putBigEndian(&png[29], crc32(&png[12], 17));   // over "IHDR" and its 13 bytes
    return png;
}

TEST_F(SheetAndTextTest, PictureSizesAreReadFromTheHeaderAndBombsRefusedUnread) {
    PictureHeader header;
    const std::vector<uint8_t> jpeg =
        FileUtils::getInstance()->getDataFromFile(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources/res/background.jpg");
    ASSERT_TRUE(PictureHeader::read(jpeg.data(), jpeg.size(), header));
    EXPECT_EQ(header.format, PictureHeader::Format::Jpeg);
    const DecodedImage decoded = RowImageDecoder::shared()->decode(jpeg.data(), jpeg.size());
    EXPECT_EQ(header.width, decoded.width);
    EXPECT_EQ(header.height, decoded.height);
    EXPECT_GT(header.width, 0);
    const std::vector<uint8_t> png = FileUtils::getInstance()->getDataFromFile(dir / "sheets/toys.png");
    ASSERT_TRUE(PictureHeader::read(png.data(), png.size(), header));
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 32);

    const struct {
        const char* label;
        uint32_t width, height;
    } bombs[] = {{"tens of thousands square", 30000, 30000},
                 {"over the pixel budget", 4096, 4097},
                 {"one side past the largest texture", 70000, 16}};
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.label);
        TextureCache::destroyInstance();
        ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(pngClaiming(dir, bomb.width, bomb.height),
                                                              dir / "sheets/bomb.png"));
        std::vector<std::string> lines;
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(nullptr, Sprite::create("bomb.png"));
        setLogSink(nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("refusing"), std::string::npos) << lines[0];
    }
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    EXPECT_TRUE(RowImageDecoder::shared()->decode(text.data(), text.size()).empty());
}

// A PNG whose chunks do not all lie inside the file, up to its IEND, is no picture: the
// decoder's reader does not stop at the end of the bytes, and a chunk claiming megabytes more
// than a 10 kB file holds made it read the same stale bytes forever (found by fuzzing).
TEST_F(SheetAndTextTest, APngWhoseChunksRunPastItsEndIsRefusedNotReadForever) {
    std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    ASSERT_TRUE(savePng(dir / "whole.png", 16, 16, rgba.data()));
    const std::vector<uint8_t> whole = FileUtils::getInstance()->getDataFromFile(dir / "whole.png");
    ASSERT_FALSE(RowImageDecoder::shared()->decode(whole.data(), whole.size()).empty());
    std::vector<uint8_t> lying = whole;
    putBigEndian(&lying[33], 2949126);   // the chunk after IHDR claims 2.9 MB
    const struct {
        const char* label;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a chunk longer than the file", lying},
        {"cut in its last chunk", std::vector<uint8_t>(whole.begin(), whole.end() - 6)},
        {"no IEND", std::vector<uint8_t>(whole.begin(), whole.end() - 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PictureHeader header;
        EXPECT_FALSE(PictureHeader::read(c.bytes.data(), c.bytes.size(), header));
        EXPECT_TRUE(RowImageDecoder::shared()->decode(c.bytes.data(), c.bytes.size()).empty());
    }
}

// Only the format the header names is decoded, by its own decoder: bytes that start like a
// 257 x 257 JPEG and go on as an SVG picture of that size were drawn as the SVG (found by
// fuzzing; the SVG reader also leaked on every such file).
TEST_F(SheetAndTextTest, APictureIsDecodedOnlyAsTheFormatItsHeaderNames) {
    const std::string bytes = std::string("\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01\x01\x01\x11\x01", 15) +
                              "<svg xmlns='http://www.w3.org/2000/svg' width='257' height='257'>"
                              "<rect width='257' height='257' fill='red'/></svg>";
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    PictureHeader header;
    ASSERT_TRUE(PictureHeader::read(data, bytes.size(), header));
    EXPECT_EQ(header.format, PictureHeader::Format::Jpeg);
    EXPECT_EQ(header.width, 257);
    EXPECT_TRUE(RowImageDecoder::shared()->decode(data, bytes.size()).empty());
}

// A disk that takes no more bytes: the screenshot fails and leaves the earlier one whole,
// never a truncated picture reported as saved.
TEST_F(SheetAndTextTest, AScreenshotThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    std::vector<uint8_t> noise(96 * 96 * 4);
    std::mt19937 random(7);
    for (uint8_t& byte : noise) byte = uint8_t(random());
    const std::string shot = dir / "shot.png";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("the earlier screenshot", shot));

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;   // the noise encodes to far more
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = savePng(shot, 96, 96, noise.data());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.read("shot.png"), "the earlier screenshot");
    EXPECT_TRUE(savePng(shot, 96, 96, noise.data()));
    EXPECT_GT(dir.read("shot.png").size(), 4096u);
}

// A label's text and bitmap are bounded: 8,000 lines used to take seconds (and grew
// quadratically); a huge font size is refused instead of allocating a giant bitmap.
TEST_F(SheetAndTextTest, TextAndBitmapSizesAreCapped) {
    Label* line = Label::createWithTTF("8", kFont, 20);
    ASSERT_TRUE(line);
    const float lineHeight = line->getContentSize().height;
    std::string lines;
    for (int i = 0; i < 8000; ++i) lines += "8\n";
    std::vector<std::string> logLines;
    setLogSink([&](const std::string& text) { logLines.push_back(text); });
    Label* tall = Label::createWithTTF(lines, kFont, 20);
    ASSERT_TRUE(tall);
    EXPECT_LE(tall->getContentSize().height, lineHeight * (FontRasterizer::kMaxTextLines + 1));
    EXPECT_EQ(tall->getString(), lines) << "the label keeps what it was given";
    EXPECT_EQ(logLines.size(), 1u);

    logLines.clear();
    Label* wide = Label::createWithTTF(std::string(100000, 'W') + "\xC3\xA9", kFont, 20);
    ASSERT_TRUE(wide);
    EXPECT_LE(wide->getContentSize().width, float(FontRasterizer::kMaxBitmapSide));
    EXPECT_FALSE(logLines.empty());

    SdlFontRasterizer rasterizer;
    logLines.clear();
    EXPECT_TRUE(rasterizer.rasterize("big", kFont, 100000, 0).empty());
    EXPECT_TRUE(rasterizer.rasterize(std::string(FontRasterizer::kMaxTextBytes, 'W'), kFont, 200, 0).empty());
    EXPECT_EQ(logLines.size(), 2u);
    setLogSink(nullptr);
}

// One failure, one log line, however often a screen asks for the missing thing.
TEST_F(SheetAndTextTest, MissingPicturesAndFramesAreLoggedOncePerName) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nullptr, Sprite::create("missing.png"));
        EXPECT_EQ(nullptr, TextureCache::getInstance()->addImage("missing.png"));
        EXPECT_EQ(nullptr, Sprite::createWithSpriteFrameName("no such frame"));
        EXPECT_EQ(nullptr, SpriteFrameCache::getInstance()->getSpriteFrameByName("no such frame"));
    }
    EXPECT_EQ(lines.size(), 2u) << "one for the picture, one for the frame";
    setLogSink(nullptr);
}

TEST_F(SheetAndTextTest, TextIsRasterisedOnlyWhenTextFontOrSizeChanges) {
    Label* label = Label::createWithTTF("Score 10", kFont, 32);
    ASSERT_TRUE(label);
    EXPECT_EQ(1, label->getRasterizeCount());
    const Size first = label->getContentSize();
    EXPECT_GT(first.width, 60);
    EXPECT_GT(first.height, 20);

    label->setString("Score 10");                     // same text
    label->setTextColor(Color4B(255, 0, 0, 255));     // colour is a vertex colour
    label->enableShadow();
    label->setOpacity(100);
    EXPECT_EQ(1, label->getRasterizeCount());

    label->setString("Score 1000");
    EXPECT_EQ(2, label->getRasterizeCount());
    EXPECT_GT(label->getContentSize().width, first.width);
    label->setFontSize(64);
    EXPECT_EQ(3, label->getRasterizeCount());
    EXPECT_GT(label->getContentSize().height, first.height * 1.5f);

    label->setString("two\nlines");
    EXPECT_GT(label->getContentSize().height, 100) << "two lines of 64";
}

TEST_F(SheetAndTextTest, TextOnALargerFrameIsSharperButKeepsItsDesignSize) {
    Label* designSized = Label::createWithTTF("Sharp", kFont, 40);
    NullView doubled(2048, 1536);  // two frame pixels per design unit
    Director::getInstance()->setView(&doubled);
    Label* sharp = Label::createWithTTF("Sharp", kFont, 40);
    ASSERT_TRUE(designSized && sharp && sharp->getTexture());
    EXPECT_NEAR(designSized->getContentSize().width, sharp->getContentSize().width, 2);
    EXPECT_NEAR(designSized->getContentSize().height, sharp->getContentSize().height, 2);
    EXPECT_NEAR(2.0 * designSized->getTexture()->getPixelsWide(), sharp->getTexture()->getPixelsWide(), 4);
    Director::getInstance()->setView(nullptr);
}

TEST_F(SheetAndTextTest, TextWidgetFollowsItsLabelAndMissingFontsLeaveItEmpty) {
    Text* text = Text::create("Go", kFont, 40);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getRenderer()->getContentSize(), text->getContentSize());
    const float before = text->getContentSize().width;
    text->setString("Go go go");
    EXPECT_GT(text->getContentSize().width, before);
    EXPECT_EQ("Go go go", text->getString());

    Text* broken = Text::create("Go", "fonts/none.ttf", 40);
    ASSERT_TRUE(broken) << "a missing font is a log line, not a null widget";
    EXPECT_EQ(Size(0, 0), broken->getContentSize());
    EXPECT_EQ(nullptr, broken->getRenderer()->getTexture());
}

}  // namespace
