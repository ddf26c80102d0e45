// The game-over dialog: the best score of each mini-game in the real SQLite settings file,
// the analytics events in host.log, the score reported with the mini-game's leaderboard id.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "overlays/GameInfo.h"
#include "overlays/GameOverLayer.h"
#include "scenes/SelectGameScene.h"
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"
#include "framework/AppConfig.h"
#include "framework/ParentalGate.h"
#include "tests/game/GateHelpers.h"
#include "tests/game/OverlayFixture.h"
#include "tests/game/TestMiniGame.h"

namespace {

// A second connection to the game's settings file that notes every write to a key, so a
// test can tell "not written" from "written with the same value".
class SettingsWriteWatch {
public:
    explicit SettingsWriteWatch(const std::string& path) {
        KAVOManager::getInstance()->getIntegerForKey("open the store");   // the file and its table exist
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) return;
        // In the file itself: a trigger only fires for writes of the connection that sees it.
        exec("CREATE TABLE IF NOT EXISTS writes(key TEXT)");
        exec("DELETE FROM writes");
        exec("CREATE TRIGGER IF NOT EXISTS noted_insert AFTER INSERT ON settings BEGIN INSERT INTO writes VALUES(new.key); END");
        exec("CREATE TRIGGER IF NOT EXISTS noted_update AFTER UPDATE ON settings BEGIN INSERT INTO writes VALUES(new.key); END");
    }
    ~SettingsWriteWatch() { sqlite3_close(db_); }
    int writesTo(const std::string& key) { return count("SELECT count(*) FROM writes WHERE key = ?1", key); }
    // The stored value as the file holds it, or -1 when there is no row.
    int stored(const std::string& key) { return count("SELECT coalesce((SELECT value FROM settings WHERE key = ?1), -1)", key); }

private:
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }
    int count(const char* sql, const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        int n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -2;
        sqlite3_finalize(statement);
        return n;
    }
    sqlite3* db_ = nullptr;
};

class GameOverLayerTest : public OverlayFixture {
protected:
    // A game over with this score in a fresh scene of the test mini-game.
    GameOverLayer* gameOver(int score, const std::string& id = "board") {
        runScene(TestMiniGame::createScene(&m_game));
        m_game->endGame(score, id);
        return dynamic_cast<GameOverLayer*>(m_game->getChildByTag(103));
    }
    std::string text(const char* name) {
        auto* node = find<bb::Text>(name);
        return node ? node->getString() : "<missing>";
    }
    std::vector<std::string> hostLog() const {
        std::vector<std::string> lines;
        std::ifstream in(dataDir() / "host.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    int hostLogLinesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : hostLog()) n += line.find(part) != std::string::npos;
        return n;
    }
    std::string settingsFile() const { return (dataDir() / "settings.sqlite").string(); }

    TestMiniGame* m_game = nullptr;
};

TEST_F(GameOverLayerTest, TheBestScoreIsKeptOnlyWhenBeaten) {
    struct Case {
        int storedBefore;   // -1: never written
        int score;
        int writes;         // to the key
        int storedAfter;
        const char* best;   // shown
    };
    const Case cases[] = {
        {-1, 0, 0, -1, "0"},    // first game, no points: nothing is written
        {-1, 12, 1, 12, "12"},  // first game with points
        {12, 12, 0, 12, "12"},  // equal: not rewritten
        {12, 30, 1, 30, "30"},  // higher: written, and shown as the best
        {30, 7, 0, 30, "30"},   // lower: the best stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.storedBefore << ", score " << c.score);
        const std::string key = "GAME_HIGH_SCORE_1";
        if (c.storedBefore >= 0) KAVOManager::getInstance()->setIntegerForKey(key, c.storedBefore);
        SettingsWriteWatch watch(settingsFile());
        ASSERT_NE(gameOver(c.score), nullptr);
        EXPECT_EQ(watch.writesTo(key), c.writes);
        EXPECT_EQ(watch.stored(key), c.storedAfter);
        EXPECT_EQ(text("text_score"), std::to_string(c.score));
        EXPECT_EQ(text("text_best"), c.best);
    }
}

// A number never runs over its icon or past the panel's rim, however long; a short one keeps
// the place the layout gives it.
TEST_F(GameOverLayerTest, LongNumbersShrinkBetweenTheirIconAndThePanelsRim) {
    const struct {
        int score;
        bool layoutPlace;   // at x 350 and full size, as laid out
    } cases[] = {{0, true}, {42, true}, {999, true}, {12345, false}, {99999, false}, {1234567890, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        KAVOManager::getInstance()->setIntegerForKey("GAME_HIGH_SCORE_1", c.score);   // the best reads the same
        ASSERT_NE(gameOver(c.score), nullptr);
        for (const auto& [textName, iconName] : {std::pair{"text_score", "icon_score"}, std::pair{"text_best", "icon_best"}}) {
            SCOPED_TRACE(textName);
            bb::Node* number = find(textName);
            bb::Node* icon = find(iconName);
            ASSERT_TRUE(number && icon);
            const bb::Rect box = number->getBoundingBox();   // both in the panel's units
            EXPECT_GE(box.getMinX(), icon->getBoundingBox().getMaxX() + GameOverLayer::kNumberGap - 0.5f);
            EXPECT_LE(box.getMaxX(), number->getParent()->getContentSize().width - GameOverLayer::kPanelRim + 0.5f);
            if (c.layoutPlace && std::string(textName) == "text_score") {
                EXPECT_FLOAT_EQ(number->getPositionX(), 350.0f);
                EXPECT_FLOAT_EQ(number->getScale(), 1.0f);
            }
        }
    }
}

TEST_F(GameOverLayerTest, EachMiniGameKeepsItsOwnBest) {
    const int scores[] = {0, 40, 25, 9};   // by mini-game index
    for (int index = 1; index <= 3; ++index) {
        SelectGameScene::s_selectGameIndex = index;
        gameOver(scores[index]);
    }
    SettingsWriteWatch watch(settingsFile());
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(watch.stored(GameOverLayer::highScoreKey(index)), scores[index]);
    }
    // A lower score in game 2 shows game 2's best, not another's.
    SelectGameScene::s_selectGameIndex = 2;
    gameOver(1);
    EXPECT_EQ(text("text_best"), "25");
    EXPECT_EQ(GameOverLayer::highScoreKey(3), "GAME_HIGH_SCORE_3");
}

TEST_F(GameOverLayerTest, TheScoreGoesToAnalyticsAndToTheLeaderboardOfGameInfo) {
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        SelectGameScene::s_selectGameIndex = index;
        GameInfo* info = GameInfo::getInstance();
        const std::string id = index == 1 ? info->getMini1GCName() : index == 2 ? info->getMini2GCName() : info->getMini3GCName();
        ASSERT_FALSE(id.empty());
        m_log.clear();
        gameOver(17 + index, id);
        EXPECT_EQ(hostLogLinesWith("\"args\": [\"GAME_OVER\", \"ENTER\", \"SCORE\", " + std::to_string(17 + index) + "]"), 1);
        int reported = 0;
        for (const std::string& line : m_log)
            reported += line == "leaderboard '" + id + "': score " + std::to_string(17 + index);
        EXPECT_EQ(reported, 1);
    }
    EXPECT_EQ(hostLogLinesWith("\"method\": \"analytics\", \"signature\": \"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V\""), 3);
}

// Restart: the event on the tap; the game hears (103, 100) after the 0.3 s flight out.
TEST_F(GameOverLayerTest, RestartIsCountedOnTheTapAndReportedAfterTheFlight) {
    ASSERT_NE(gameOver(5), nullptr);
    advance(0.5f);
    const int clicks = soundCalls("playEffect", "sound/pressed.mp3");
    tapNode(find("restart_btn"));
    EXPECT_EQ(hostLogLinesWith("\"args\": [\"GAME_OVER\", \"RESTART\", \"\", 0]"), 1);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), clicks + 1);
    EXPECT_EQ(m_game->restarts(), 0);
    advance(0.25f);
    EXPECT_EQ(m_game->restarts(), 0);
    advance(0.1f);
    ASSERT_EQ(m_game->reports().size(), 1u);
    EXPECT_EQ(m_game->reports()[0].tag, 103);
    EXPECT_EQ(m_game->reports()[0].action, kGameOverRestart);
    EXPECT_EQ(m_game->restarts(), 1);
    EXPECT_EQ(m_game->getChildByTag(103), nullptr);
}

TEST_F(GameOverLayerTest, EachGameOverIsAPromotionMoment) {
    KAVOManager* manager = KAVOManager::getInstance();
    ASSERT_NE(gameOver(1), nullptr);   // the run's first promotion call: nothing, not counted
    EXPECT_EQ(manager->getIntegerForKey("DIFFUSE_CALL_TIMES"), 0);
    GameOverLayer* layer = gameOver(2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(manager->getIntegerForKey("DIFFUSE_CALL_TIMES"), 1);
    // c = 0 of a player who has not rated: the like prompt, over the overlay.
    ASSERT_FALSE(layer->getChildren().empty());
    EXPECT_NE(dynamic_cast<KAVODiffuseLikeConfirm*>(layer->getChildren().back()), nullptr);
}

TEST_F(GameOverLayerTest, MoreGamesClicksAsksTheGateAndTellsTheGameNothing) {
    ASSERT_NE(gameOver(5), nullptr);
    advance(0.5f);
    const int clicks = soundCalls("playEffect", "sound/pressed.mp3");
    tapNode(find("moregame_btn"));
    advance(0.5f);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), clicks + 1);
    EXPECT_EQ(hostCalls("gotoOtherGame"), 0);   // not before a grown-up answered
    ASSERT_TRUE(ParentalGate::isOpen());
    gate_test::answer(driver(), GateReader::Answer::Right);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), clicks + 2);   // the gate's key
    EXPECT_EQ(hostCalls("gotoOtherGame"), 1);   // the maker's page
    EXPECT_TRUE(m_game->reports().empty());
    EXPECT_NE(m_game->getChildByTag(103), nullptr);
}

TEST_F(GameOverLayerTest, ABuildWithoutPromotionLeavesOutTheMoreGamesButton) {
    AppConfig::current().promotion = false;
    GameOverLayer* layer = gameOver(5);
    AppConfig::current().promotion = true;
    ASSERT_NE(layer, nullptr);
    advance(0.5f);
    EXPECT_FALSE(find("moregame_btn")->isVisible());
    // Home and restart spread evenly about the middle of the three places.
    EXPECT_FLOAT_EQ(find("home_btn")->getPositionX(), 218);
    EXPECT_FLOAT_EQ(find("restart_btn")->getPositionX(), 374);
    EXPECT_EQ(KAVOManager::getInstance()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 0);   // no promotion decision either
}

}  // namespace
