#include "tests/game/GameTestFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "engine/core/Rect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/layout/LayoutBinary.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutSourceParser.h"
#include "engine/platform/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "scenes/ChoosingScene.h"

void GameTestFixture::SetUp() {
    char pattern[] = "/tmp/boltbrawl_game_XXXXXX";
    tempDir_ = mkdtemp(pattern);

    bb::Director::getInstance()->reset();
    auto* files = bb::FileUtils::getInstance();
    files->setResourceRoot(BOLTBRAWL_BINARY_DIR "/Resources");
    files->setSearchPaths({"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3", tempDir_});
    files->setWritablePath(tempDir_);
    bb::LayoutLoader::purgeCache();

    bb::SettingsStore::destroyInstance();
    bb::SettingsStore::getInstance()->open(tempDir_ + "/settings.sqlite");
    bb::HostBridge::clearCalls();

    ChoosingScene::s_AssembleIndex = 0;
    isFive2OneStart = false;
}

void GameTestFixture::TearDown() {
    bb::Director::getInstance()->reset();
    bb::SettingsStore::destroyInstance();
    bb::LayoutLoader::purgeCache();
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

void GameTestFixture::writeFile(const std::string& name, const std::string& text) {
    std::ofstream(tempDir_ + "/" + name, std::ios::binary) << text;
}

void GameTestFixture::writeLayout(const std::string& name, const std::string& source) {
    bb::LayoutDocument document;
    std::string error;
    ASSERT_TRUE(bb::LayoutSourceParser::parse(source, document, error)) << name << ": " << error;
    std::vector<uint8_t> bytes = bb::LayoutBinary::write(document);
    std::ofstream(tempDir_ + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void GameTestFixture::runScene(bb::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    auto* director = bb::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    advanceFrames(1);
}

bb::Scene* GameTestFixture::runningScene() const { return bb::Director::getInstance()->getRunningScene(); }

void GameTestFixture::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) bb::Director::getInstance()->stepFrame(kFrame);
}

void GameTestFixture::advance(float seconds) { advanceFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

void GameTestFixture::touchDown(const bb::Vec2& world) {
    ++touchId_;
    bb::Director::getInstance()->getEventDispatcher()->dispatchTouch(bb::TouchPhase::Began, touchId_, world);
}

void GameTestFixture::touchMove(const bb::Vec2& world) {
    bb::Director::getInstance()->getEventDispatcher()->dispatchTouch(bb::TouchPhase::Moved, touchId_, world);
}

void GameTestFixture::touchUp(const bb::Vec2& world) {
    bb::Director::getInstance()->getEventDispatcher()->dispatchTouch(bb::TouchPhase::Ended, touchId_, world);
}

void GameTestFixture::drag(const bb::Vec2& from, const bb::Vec2& to) {
    touchDown(from);
    for (int i = 1; i <= 4; ++i) {
        touchMove(from + (to - from) * (i / 4.0f));
        advanceFrames(1);
    }
    touchUp(to);
}

bb::Vec2 GameTestFixture::worldCentre(const bb::Node* node) {
    const bb::Size& size = node->getContentSize();
    return node->convertToWorldSpace(bb::Vec2(size.width / 2, size.height / 2));
}

void GameTestFixture::tapNode(const bb::Node* node) {
    ASSERT_NE(node, nullptr);
    bb::Vec2 at = worldCentre(node);
    touchDown(at);
    touchUp(at);
}

bb::Node* GameTestFixture::find(const std::string& name) const {
    std::function<bb::Node*(bb::Node*)> search = [&](bb::Node* node) -> bb::Node* {
        for (bb::Node* child : node->getChildren()) {
            if (child->getName() == name) return child;
            if (bb::Node* found = search(child)) return found;
        }
        return nullptr;
    };
    bb::Scene* scene = runningScene();
    return scene ? search(scene) : nullptr;
}

std::vector<GameTestFixture::Analytics> GameTestFixture::analyticsCalls() const {
    std::vector<Analytics> out;
    for (const bb::HostCall& call : bb::HostBridge::getCalls()) {
        if (call.method != "analytics" || call.args.size() != 4) continue;
        out.push_back({std::get<std::string>(call.args[1]), std::get<std::string>(call.args[2]), std::get<int>(call.args[3])});
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const GameTestFixture::Analytics& a) {
    return out << "{" << a.action << ", " << a.label << ", " << a.value << "}";
}
