// The battle in a busy moment: the shipped battle (three weapons, the scrolling meadow) with
// 40 monsters and 20 bullets alive, none of them hitting, so every frame does the same work.
//
// battle_update_us: one frame of BattleScene::update alone: the hit test of every monster
//   against every bullet, the score label and the spawn draw (goal: at most 100 us).
// battle_frame_ms: one whole frame of the Director with that scene at 1024 x 768, headless:
//   the update, the actions (idle loops, the meadow) and the drawing (goal: at most 2 ms).
// battle_frame_pixels_over_screen, battle_frame_blended_pixels_over_screen: what one such frame
//   makes the rasteriser fill (every quad clipped to the screen; the part drawn blended) over
//   the screen's pixels (HeadlessGame.h).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "HeadlessGame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemyConfig.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponConfig.h"
#include "minigame1/WeaponSprite.h"

namespace {

constexpr int kEnemies = 40;
constexpr int kBullets = 20;

BattleScene* g_battle = nullptr;

// Monsters stand in the upper half of the lanes and bullets wait in the lower half: no bullet
// reaches a monster, so nothing changes from one frame to the next.
void fillTheField() {
    EnemySprite::clear();
    BulletSprite::clear();
    const auto& weapons = g_battle->getWeapons();
    const int lanes = static_cast<int>(weapons.size());
    const float height = bb::Director::getInstance()->getVisibleSize().height;
    bb::SpriteFrame* monster = bb::SpriteFrameCache::getInstance()->getSpriteFrameByName("mg1_jelly_walk_1.png");
    bb::SpriteFrame* ball = bb::SpriteFrameCache::getInstance()->getSpriteFrameByName("mg1_bullet_ball_1.png");
    for (int i = 0; i < kEnemies; ++i) {
        const int lane = i % lanes;
        EnemySprite* enemy = EnemySprite::createEnemyWithConfig(g_battle->getEnemyConfigs().at(0), g_battle);
        enemy->setSpriteFrame(monster);
        enemy->setPosition(weapons.at(static_cast<size_t>(lane))->getPositionX(),
                           height * (0.55f + 0.01f * static_cast<float>(i)));
        g_battle->addChild(enemy, lanes - lane);
        EnemySprite::getEnemies().pushBack(enemy);
    }
    for (int i = 0; i < kBullets; ++i) {
        const int lane = i % lanes;
        BulletSprite* bullet = BulletSprite::createBullet(g_battle->getWeaponConfigs().at(static_cast<size_t>(lane)));
        bullet->setSpriteFrame(ball);
        bullet->setPosition(weapons.at(static_cast<size_t>(lane))->getPositionX(),
                            height * (0.2f + 0.01f * static_cast<float>(i)));
        g_battle->addChild(bullet, lanes - lane);
        BulletSprite::getBullets().pushBack(bullet);
    }
}

void BM_BattleUpdate(benchmark::State& state) {
    for (auto _ : state) g_battle->update(1.0f / 60);
    if (EnemySprite::getEnemies().size() != kEnemies || BulletSprite::getBullets().size() != kBullets)
        state.SkipWithError("the field changed while measuring");
}

void BM_BattleFrame(benchmark::State& state) {
    bb::Director* director = bb::Director::getInstance();
    for (auto _ : state) director->stepFrame(1.0f / 60);
    if (EnemySprite::getEnemies().size() != kEnemies || BulletSprite::getBullets().size() != kBullets)
        state.SkipWithError("the field changed while measuring");
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessGame game;
    if (!game.start("battle")) return 1;
    bb::Director* director = bb::Director::getInstance();
    bb::Scene* scene = BattleScene::createScene();
    if (!scene) {
        std::fprintf(stderr, "no battle scene (is the battle file built?)\n");
        return 1;
    }
    g_battle = dynamic_cast<BattleScene*>(scene->getChildren().at(0));
    director->runWithScene(scene);
    for (int i = 0; i < 120 && !g_battle->isPlaying(); ++i) director->stepFrame(1.0f / 60);   // the entrance
    fillTheField();
    director->stepFrame(1.0f / 60);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BattleUpdate", BM_BattleUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BattleFrame", BM_BattleFrame)->Unit(benchmark::kMillisecond);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("figure battle_update_us %.3f us\n", reporter.of("BattleUpdate"));
    std::printf("figure battle_frame_ms %.3f ms\n", reporter.of("BattleFrame"));
    printFramePixels("battle");
    EnemySprite::clear();
    BulletSprite::clear();
    return 0;
}
