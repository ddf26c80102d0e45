/*
 * Builds a fresh game environment around each test and tears it down again. SetUp() prepares the
 * file paths first, then the settings, host and audio backends, then the driver, and last the
 * game's own statics and promotion manager, which rely on what came before. The helpers below pass
 * steps, touches and lookups to the driver, while the counting helpers read what the audio and
 * host recorders have collected since SetUp().
 */
#include "tests/game/GameFixture.h"

#include <fstream>
#include <ostream>

#include "app/AppDelegate.h"
#include "app/VideoBackends.h"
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

void GameFixture::SetUp() {
    // Drops the final slash of the temporary path, since the write helpers add their own before
    // the file name.
    tempDir_ = data_.path().substr(0, data_.path().size() - 1);
    bb::FileUtils::destroyInstance();
    bb::FileUtils* files = bb::FileUtils::getInstance();
    files->setResourceRoot(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources");
    files->setWritablePath(tempDir_);
    AppDelegate::appendSearchPaths();
    files->addSearchPath(tempDir_);
    // Parsed layouts outlive a test; without this, one cached under the same name could hide a
    // layout the next test writes.
    bb::LayoutLoader::purgeCache();

    bb::VideoBackends::installMedia();
    bb::SettingsStore::destroyInstance();   // the next one reads the fresh store
    // The scoped backends sit in optionals so that they can be installed here and removed at a
    // chosen point in TearDown(), not just when members are destroyed.
    useSettings_.emplace(&settings_);
    bb::HostBridge::clearCalls();
    bb::DesktopHostOptions host;
    host.openUrls = false;
    host_.emplace(host);
    useHost_.emplace(&*host_);
    useAudio_.emplace(&audio_);
    driver_ = std::make_unique<bb::TestDriver>();

    ChoosingScene::s_AssembleIndex = 0;
    isFive2OneStart = false;
    // Every test is a first run of the game: the promotion manager starts afresh from the
    // packaged catalogue (no server), and its first decision of the run shows nothing.
    savedPromotionServer_ = AppConfig::current().promotionServerUrl;
    AppConfig::current().promotionServerUrl = "";
    KAVODiffuse::getInstance()->init();
}

// Releases in dependency order: the driver goes while the backends are still installed, the host's
// scope ends before the host it points to, and the settings store is destroyed before its backend
// is withdrawn.
void GameFixture::TearDown() {
    AppConfig::current().promotionServerUrl = savedPromotionServer_;
    driver_.reset();
    useAudio_.reset();
    useHost_.reset();
    host_.reset();
    bb::SettingsStore::destroyInstance();
    useSettings_.reset();
    bb::FileUtils::destroyInstance();
    bb::LayoutLoader::purgeCache();
}

int GameFixture::soundCalls(const std::string& op, const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_.calls()) n += call.op == op && call.file == file;
    return n;
}

int GameFixture::hostCalls(const std::string& method) const {
    int n = 0;
    for (const auto& call : bb::HostBridge::getCalls()) n += call.method == method;
    return n;
}

void GameFixture::useFrameSize(float width, float height) {
    // Assigning alone would construct the new driver while the old one still exists; the reset
    // keeps the two from overlapping.
    driver_.reset();
    driver_ = std::make_unique<bb::TestDriver>(width, height);
}

void GameFixture::writeFile(const std::string& name, const std::string& text) {
    std::ofstream(tempDir_ + "/" + name, std::ios::binary) << text;
}

void GameFixture::writeLayout(const std::string& name, const std::string& source) {
    bb::LayoutDocument document;
    std::string error;
    // A parse failure ends this helper before anything is written, but the calling test carries
    // on, as with the other ASSERT checks in these helpers.
    ASSERT_TRUE(bb::LayoutSourceParser::parse(source, document, error)) << name << ": " << error;
    std::vector<uint8_t> bytes = bb::LayoutBinary::write(document);
    std::ofstream(tempDir_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void GameFixture::runScene(bb::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    driver().runScene(scene);
    // A scene change may wait for the next frame; one is stepped only if the scene is not running
    // yet.
    if (runningScene() != scene) advanceFrames(1);
}

bb::Scene* GameFixture::runningScene() const { return bb::Director::getInstance()->getRunningScene(); }

void GameFixture::advanceFrames(int frames) { driver().stepFrames(frames); }

// Rounds to the nearest frame, so a product just under a whole number does not lose one: 0.51 s is
// 30.6 frames and steps 31.
void GameFixture::advance(float seconds) { driver().stepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

void GameFixture::touchDown(const bb::Vec2& world) { driver().touchBegan(world); }

void GameFixture::touchMove(const bb::Vec2& world) { driver().touchMoved(world); }

void GameFixture::touchUp(const bb::Vec2& world) { driver().touchEnded(world); }

void GameFixture::drag(const bb::Vec2& from, const bb::Vec2& to) { driver().drag(from, to, 4); }

bb::Vec2 GameFixture::worldCentre(const bb::Node* node) { return bb::TestDriver::worldCenter(node); }

void GameFixture::tapNode(const bb::Node* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(driver().tapNode(node, /*framesHeld=*/0)) << node->getName() << " is hidden";
}

bb::Node* GameFixture::find(const std::string& name) const {
    // Hidden nodes are included so that a test can find a node and then check that it is
    // invisible.
    return driver().findNode(name, bb::TestDriver::Hidden::Included);
}

bb::Node* GameFixture::findShown(const std::string& name) const { return driver().findNode(name); }

std::vector<GameFixture::Analytics> GameFixture::analyticsCalls() const {
    std::vector<Analytics> out;
    for (const bb::HostCall& call : bb::HostBridge::getCalls()) {
        // The first argument is left out of the result: GAME_OVER, ENTER, SCORE, 18 becomes
        // {ENTER, SCORE, 18}. Calls with another number of arguments are skipped, and an
        // unexpected argument type makes std::get throw.
        if (call.method != "analytics" || call.args.size() != 4) continue;
        out.push_back({std::get<std::string>(call.args[1]), std::get<std::string>(call.args[2]), std::get<int>(call.args[3])});
    }
    return out;
}

// Lets GoogleTest print readable values when a comparison of analytics calls fails.
std::ostream& operator<<(std::ostream& out, const GameFixture::Analytics& a) {
    return out << "{" << a.action << ", " << a.label << ", " << a.value << "}";
}
