// Each mini-game sends its score to its own leaderboard: the id game_info.xml gives that game,
// read from the line the leaderboard front writes when a real game ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemySprite.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/EnemyLayer.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneLayer.h"
#include "overlays/GameInfo.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"

namespace {

class LeaderboardIdsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bb::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        bb::setLogSink(nullptr);
        EnemySprite::clear();
        BulletSprite::clear();
        SelectGameScene::s_selectGameIndex = 0;
        GameFixture::TearDown();
    }
    // The ids of the leaderboard lines so far ("leaderboard 'ID': score N").
    std::vector<std::string> reportedIds() const {
        std::vector<std::string> ids;
        for (const std::string& line : lines) {
            if (line.rfind("leaderboard '", 0) != 0) continue;
            const size_t end = line.find('\'', 13);
            ids.push_back(line.substr(13, end - 13));
        }
        return ids;
    }
    std::vector<std::string> lines;
};

TEST_F(LeaderboardIdsTest, EachGameReportsUnderItsOwnId) {
    GameInfo* info = GameInfo::getInstance();
    const struct {
        int game;
        std::string id;
        std::function<bb::Scene*()> make;
        std::function<void(bb::Node*)> end;   // plays the game to its game-over dialog
    } games[] = {
        {1, info->getMini1GCName(), [] { return BattleScene::createScene(); },
         [this](bb::Node* layer) {
             advance(2.0f);   // the weapons fly in, the game starts
             static_cast<BattleScene*>(layer)->onEnemyAction(0);   // a monster reaches its weapon
         }},
        {2, info->getMini2GCName(), [] { return MiniGame2::MiniGameTwo::createScene(); },
         [this](bb::Node*) { advance(61.0f); }},   // the 60-second round runs out
        {3, info->getMini3GCName(), [] { return PG::GameLayer::createScene(); },
         [this](bb::Node* layer) {
             auto* game = static_cast<PG::GameLayer*>(layer);
             // Flown into the first flyer that comes: the explosion, then the dialog.
             advance(1.1f);
             bb::Node* plane = game->getPlaneLayer()->getChildByTag(PG::PlaneLayer::kPlaneTag);
             ASSERT_FALSE(game->getEnemyLayer()->getEnemies().empty());
             plane->setPosition(game->getEnemyLayer()->getEnemies().at(0)->getPosition());
             advance(1.5f);
         }},
    };
    ASSERT_NE(games[0].id, games[1].id);
    ASSERT_NE(games[1].id, games[2].id);
    ASSERT_NE(games[0].id, games[2].id);
    for (const auto& g : games) {
        SCOPED_TRACE(g.game);
        SelectGameScene::s_selectGameIndex = g.game;
        lines.clear();
        bb::Scene* scene = g.make();
        ASSERT_NE(scene, nullptr);
        runScene(scene);
        g.end(scene->getChildren().at(0));
        EXPECT_NE(scene->getChildren().at(0)->getChildByTag(103), nullptr) << "the game-over dialog";
        EXPECT_EQ(reportedIds(), std::vector<std::string>{g.id});
    }
}

}  // namespace
