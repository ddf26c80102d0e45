// The plane game late in a round: how long one frame takes, and its collision loop alone.
//
// plane_frame_ms: one frame (scheduler, actions, the game loop, drawing through the offscreen
//   renderer at 1024 x 768) with 40 enemies, 10 bullets in flight and two explosions playing.
// plane_collision_us: that frame's collision loop alone (every bullet against every enemy,
//   then the plane against every enemy; nothing touches, so every test is made).
// plane_frame_pixels_over_screen, plane_frame_blended_pixels_over_screen: what one such frame
//   makes the rasteriser fill (every quad clipped to the screen; the part drawn blended) over
//   the screen's pixels (HeadlessGame.h).
//
// The scene is held in that state: the spawners and the gun are stopped, and the enemies and
// bullets bob on the spot instead of crossing, so every iteration measures the same frame
// with the same number of running actions.

#include <benchmark/benchmark.h>

#include "HeadlessGame.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resources/AnimationCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "minigame3/BulletSprite.h"
#include "minigame3/EnemyLayer.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"
#include "minigame3/PlaneLayer.h"

namespace {

PG::GameLayer* g_game = nullptr;

bb::ActionInterval* bob(float dy, float seconds) {
    return bb::RepeatForever::create(bb::Sequence::create(bb::MoveBy::create(seconds, bb::Vec2(0, dy)),
                                                          bb::MoveBy::create(seconds, bb::Vec2(0, -dy))));
}

PG::GameLayer* lateGame() {
    bb::Director* director = bb::Director::getInstance();
    bb::Scene* scene = PG::GameLayer::createScene();
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);
    PG::GameLayer* game = static_cast<PG::GameLayer*>(scene->getChildren().at(0));
    PG::EnemyLayer* enemies = game->getEnemyLayer();
    for (int kind = 1; kind <= 3; ++kind) enemies->unschedule("addEnemy" + std::to_string(kind));
    game->getBulletLayer()->unschedule("ShootBullet");
    game->getPlaneLayer()->getChildByTag(PG::PlaneLayer::kPlaneTag)->setPosition(80, 60);

    // 40 enemies in eight columns and five rows over the upper part of the screen.
    for (int i = 0; i < 40; ++i) {
        int kind = 1 + i % 3;
        if (kind == 1) enemies->addEnemy1(0);
        if (kind == 2) enemies->addEnemy2(0);
        if (kind == 3) enemies->addEnemy3(0);
        PG::EnemySprite* enemy = enemies->getEnemies().at(enemies->getEnemies().size() - 1);
        enemy->stopAllActions();
        enemy->setPosition(static_cast<float>(70 + (i % 8) * 126), static_cast<float>(360 + (i / 8) * 90));
        enemy->runAction(bob(-10, 1.0f));
    }
    // 10 bullets in the band between the plane and the enemies.
    PG::BulletSprite* gun = game->getBulletLayer();
    for (int i = 0; i < 10; ++i) {
        gun->ShootBullet(0);
        bb::Sprite* bullet = gun->getBullets().at(gun->getBullets().size() - 1);
        bullet->stopAllActions();
        bullet->setPosition(static_cast<float>(300 + i * 50), static_cast<float>(140 + (i % 2) * 40));
        bullet->runAction(bb::RepeatForever::create(
            bb::Sequence::create(bb::Animate::create(bb::AnimationCache::getInstance()->getAnimation("bulletAnim")))));
        bullet->runAction(bob(20, 0.5f));
    }
    // Two explosions that never end.
    for (int i = 0; i < 2; ++i) {
        bb::Sprite* boom = bb::Sprite::createWithSpriteFrameName(PG::PlaneGameInfo::getInstance()->getEffectFirstFrame(2));
        boom->setPosition(static_cast<float>(300 + i * 400), 300);
        enemies->addChild(boom);
        boom->runAction(bb::RepeatForever::create(
            bb::Animate::create(bb::AnimationCache::getInstance()->getAnimation(PG::EnemyLayer::effectAnimationName(2)))));
    }
    for (int i = 0; i < 30; ++i) director->stepFrame(1.0f / 60);
    return game;
}

void BM_PlaneFrame(benchmark::State& state) {
    bb::Director* director = bb::Director::getInstance();
    for (auto _ : state) director->stepFrame(1.0f / 60);
    if (g_game->getEnemyLayer()->getEnemies().size() != 40 || g_game->getBulletLayer()->getBullets().size() != 10)
        state.SkipWithError("the late-game frame changed while it was measured");
}

void BM_PlaneCollision(benchmark::State& state) {
    for (auto _ : state) g_game->gameUpdate(1.0f / 60);
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessGame headless;
    if (!headless.start("plane_game")) return 1;
    g_game = lateGame();
    if (g_game->getEnemyLayer()->getEnemies().size() != 40 || g_game->getBulletLayer()->getBullets().size() != 10) {
        std::fprintf(stderr, "the late-game frame could not be set up\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PlaneFrame", BM_PlaneFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlaneCollision", BM_PlaneCollision)->Unit(benchmark::kMicrosecond);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("figure plane_frame_ms %.3f ms\n", reporter.of("PlaneFrame"));
    std::printf("figure plane_collision_us %.3f us\n", reporter.of("PlaneCollision"));
    printFramePixels("plane");
    return 0;
}
