/*
 * Gives building tests a prepared game state and short helpers over the test driver. The base
 * fixture has to be set up first, because the data folder comes from it; that folder then becomes
 * a search path, so a file written by the helpers can be loaded by its bare name. Touch helpers
 * step no frames themselves, so a test decides when the game reacts by advancing in between.
 */
#include "tests/game/GameTestFixture.h"

#include <fstream>
#include <ostream>

#include "engine/core/Rect.h"
#include "engine/layout/LayoutBinary.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutSourceParser.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/AppConfig.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "scenes/ChoosingScene.h"

void GameTestFixture::SetUp() {
    GameFixture::SetUp();
    tempDir_ = dataDir().string();
    bb::FileUtils::getInstance()->addSearchPath(tempDir_);
    // An earlier test may have loaded a layout under a name this test writes again; without the
    // purge the cached one could be returned.
    bb::LayoutLoader::purgeCache();
    ChoosingScene::s_AssembleIndex = 0;
    isFive2OneStart = false;
    // Every test is a first run of the game: the promotion manager starts afresh from the
    // packaged catalogue (no server), and its first decision of the run shows nothing.
    savedPromotionServer_ = AppConfig::current().promotionServerUrl;
    AppConfig::current().promotionServerUrl = "";
    // The manager is initialised only after the URL is emptied, so it starts with no server
    // configured.
    KAVODiffuse::getInstance()->init();
}

void GameTestFixture::TearDown() {
    // The configuration outlives the test, so the saved URL goes back for whatever runs next.
    AppConfig::current().promotionServerUrl = savedPromotionServer_;
    GameFixture::TearDown();
    bb::LayoutLoader::purgeCache();
}

void GameTestFixture::writeFile(const std::string& name, const std::string& text) {
    std::ofstream(tempDir_ + "/" + name, std::ios::binary) << text;
}

void GameTestFixture::writeLayout(const std::string& name, const std::string& source) {
    bb::LayoutDocument document;
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test carries on without the file unless
    // it checks for fatal failures.
    ASSERT_TRUE(bb::LayoutSourceParser::parse(source, document, error)) << name << ": " << error;
    std::vector<uint8_t> bytes = bb::LayoutBinary::write(document);
    // Binary mode keeps the bytes from being changed by line-end translation. The temporary stream
    // closes at the end of the statement, so the file is complete before anything loads it.
    std::ofstream(tempDir_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void GameTestFixture::runScene(bb::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    driver().runScene(scene);
    // The frame is spent only when the switch is still pending, so a scene that is already running
    // loses no time.
    if (runningScene() != scene) advanceFrames(1);
}

bb::Scene* GameTestFixture::runningScene() const { return bb::Director::getInstance()->getRunningScene(); }

void GameTestFixture::advanceFrames(int frames) { driver().stepFrames(frames); }

// Adding 0.5 rounds to the nearest frame: 0.35 s is 21 frames even if the float product falls just
// below 21.
void GameTestFixture::advance(float seconds) { driver().stepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

void GameTestFixture::touchDown(const bb::Vec2& world) { driver().touchBegan(world); }

void GameTestFixture::touchMove(const bb::Vec2& world) { driver().touchMoved(world); }

void GameTestFixture::touchUp(const bb::Vec2& world) { driver().touchEnded(world); }

void GameTestFixture::drag(const bb::Vec2& from, const bb::Vec2& to) { driver().drag(from, to, 4); }

bb::Vec2 GameTestFixture::worldCentre(const bb::Node* node) { return bb::TestDriver::worldCenter(node); }

void GameTestFixture::tapNode(const bb::Node* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(driver().tapNode(node, /*framesHeld=*/0)) << node->getName() << " is hidden";
}

bb::Node* GameTestFixture::find(const std::string& name) const {
    // Hidden nodes are found too, so a non-null result does not mean that the node is on screen.
    return driver().findNode(name, bb::TestDriver::Hidden::Included);
}

std::vector<GameTestFixture::Analytics> GameTestFixture::analyticsCalls() const {
    std::vector<Analytics> out;
    for (const bb::HostCall& call : bb::HostBridge::getCalls()) {
        // Calls of another shape are skipped before the arguments are read. The first argument is
        // left out of the result, and std::get throws if one of the others holds a different type.
        if (call.method != "analytics" || call.args.size() != 4) continue;
        out.push_back({std::get<std::string>(call.args[1]), std::get<std::string>(call.args[2]), std::get<int>(call.args[3])});
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const GameTestFixture::Analytics& a) {
    return out << "{" << a.action << ", " << a.label << ", " << a.value << "}";
}
