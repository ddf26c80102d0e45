/*
 * Builds a throwaway resource root out of links to the built assets, with a battle file of the
 * test's choice in the place of the shipped one, and opens battles from it. A test chooses its
 * file first, then opens the battle; the placing helpers read the configurations of the battle
 * last opened, so they come after that. Enemies and bullets live both as children of the battle
 * and in lists kept by their sprite classes, which outlast a battle and are emptied at teardown.
 */
#include "tests/game/BattleFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/AppDelegate.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponSprite.h"

namespace fs = std::filesystem;

void BattleFixture::TearDown() {
    // The sink captures this fixture, so it is taken away first: a line logged later would be
    // written into a destroyed object.
    bb::setLogSink(nullptr);
    if (loaded_) loaded_->release();
    EnemySprite::clear();
    BulletSprite::clear();
    GameFixture::TearDown();
    if (!root_.empty()) fs::remove_all(root_);
}

void BattleFixture::useBattleFile(const std::optional<std::string>& text, const std::vector<std::string>& leaveOut) {
    const fs::path built = fs::path(BOLTBRAWL_BINARY_DIR) / "Resources";
    if (!root_.empty()) fs::remove_all(root_);
    root_ = tempDir() + "-root";
    // A tree left by an earlier run is removed as well, because creating a link where one already
    // exists throws.
    fs::remove_all(root_);
    fs::create_directories(fs::path(root_) / "minigame1");
    // The minigame1 directory is made for real and filled link by link; linked whole, the test's
    // battle file would land in the built tree.
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.path().filename() != "minigame1") fs::create_symlink(entry.path(), fs::path(root_) / entry.path().filename());
    // The shipped battle file gets no link, since writing the test's text through one would
    // overwrite the built asset.
    for (const auto& entry : fs::directory_iterator(built / "minigame1"))
        if (entry.path().filename() != "minigame1.xml" &&
            std::find(leaveOut.begin(), leaveOut.end(), entry.path().filename().string()) == leaveOut.end())
            fs::create_symlink(entry.path(), fs::path(root_) / "minigame1" / entry.path().filename());
    if (text) std::ofstream(fs::path(root_) / "minigame1" / "minigame1.xml") << *text;

    bb::FileUtils* files = bb::FileUtils::getInstance();
    files->setResourceRoot(root_);
    files->setSearchPaths({});
    AppDelegate::appendSearchPaths();
    bb::setLogSink([this](const std::string& line) { logLines.push_back(line); });
}

void BattleFixture::useShippedBattleFile() {
    std::ifstream in(fs::path(BOLTBRAWL_BINARY_DIR) / "Resources" / "minigame1" / "minigame1.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    useBattleFile(text);
}

std::string BattleFixture::battleFile(const std::vector<std::string>& weapons, const std::vector<std::string>& enemies,
                                      const std::string& extra) {
    std::string text = "<plist version=\"1.0\"><dict>" + extra + "<key>character</key><array>";
    for (const auto& w : weapons) text += "<dict>" + w + "</dict>";
    text += "</array><key>enemy</key><array>";
    for (const auto& e : enemies) text += "<dict>" + e + "</dict>";
    return text + "</array></dict></plist>";
}

std::string BattleFixture::frames(const std::string& key, const std::vector<std::string>& names) {
    std::string text = "<key>" + key + "</key><array>";
    for (const auto& n : names) text += "<string>" + n + "</string>";
    return text + "</array>";
}

BattleScene* BattleFixture::openBattle() {
    bb::Scene* scene = BattleScene::createScene();
    if (!scene) return battle = nullptr;
    battle = dynamic_cast<BattleScene*>(scene->getChildren().at(0));
    runScene(scene);
    return battle;
}

bb::Node* BattleFixture::loadBattleOnly() {
    if (loaded_) loaded_->release();
    loaded_ = battle = BattleScene::create();
    if (!battle) return nullptr;
    // No scene holds this battle, so the fixture keeps a reference; the next load or the teardown
    // gives it back.
    battle->retain();
    bb::Layer* stage = bb::Layer::create();
    runScene(bb::Scene::createWith(stage));
    return stage;
}

void BattleFixture::waitForStart() {
    // The wait is bounded at 600 frames, so a battle that does not start ends in a failed check
    // and not in a hang.
    for (int frame = 0; frame < 600 && !battle->isPlaying(); ++frame) advanceFrames(1);
}

BattleScene* BattleFixture::openAndStart() {
    if (!openBattle()) return nullptr;
    waitForStart();
    return battle;
}

EnemySprite* BattleFixture::placeEnemy(const bb::Vec2& at, int kind) {
    EnemySprite* enemy = EnemySprite::createEnemyWithConfig(battle->getEnemyConfigs().at(static_cast<size_t>(kind)), battle);
    enemy->setPosition(at);
    battle->addChild(enemy, 1);
    // The battle's hit test goes by this list, so being a child alone would not make the enemy a
    // target.
    EnemySprite::getEnemies().pushBack(enemy);
    return enemy;
}

BulletSprite* BattleFixture::placeBullet(const bb::Vec2& at, int weapon) {
    BulletSprite* bullet = BulletSprite::createBullet(battle->getWeaponConfigs().at(static_cast<size_t>(weapon)));
    bullet->setPosition(at);
    battle->addChild(bullet, 1);
    BulletSprite::getBullets().pushBack(bullet);
    return bullet;
}
