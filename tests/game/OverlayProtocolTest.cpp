// The overlays and the mini-game that shows them: the report table, the count-down and its
// timing, driven through the real engine on the test driver with the test mini-game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/KAVODelegator.h"
#include "framework/KAVOManager.h"
#include "overlays/CountingLayer.h"
#include "overlays/GameOverLayer.h"
#include "overlays/PauseLayer.h"
#include "scenes/HomeScene.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestMiniGame.h"

namespace {

class OverlayProtocolTest : public GameFixture {
protected:
    TestMiniGame* startGame() {
        TestMiniGame* game = nullptr;
        runScene(TestMiniGame::createScene(&game));
        return game;
    }
    // The texts of the count-down's labels, in the order they were added.
    static std::vector<std::string> digits(const bb::Node* counting) {
        std::vector<std::string> out;
        if (!counting) return out;
        for (bb::Node* child : counting->getChildren())
            if (auto* text = dynamic_cast<bb::Text*>(child)) out.push_back(text->getString());
        return out;
    }
    // The count-down's label that is still visible (not yet faded out), or "".
    static std::string shownDigit(const bb::Node* counting) {
        std::string shown;
        if (!counting) return shown;
        for (bb::Node* child : counting->getChildren())
            if (auto* text = dynamic_cast<bb::Text*>(child); text && text->getOpacity() > 0) shown = text->getString();
        return shown;
    }
    double now() const { return static_cast<double>(bb::Director::getInstance()->getTotalFrames()) / 60.0; }
};

// Every row of the report table, with the overlays present that the row is about.
TEST_F(OverlayProtocolTest, EveryTagAndActionDoesWhatTheTableSays) {
    enum Overlays { kPause = 1, kCounting = 2, kGameOver = 4 };
    struct Case {
        int tag, action;
        int present;       // overlays there before the report
        int left;          // overlays there after it
        int pauses, resumes, restarts;
    };
    const Case cases[] = {
        {100, 0, 0, kPause, 1, 0, 0},                    // pause request: the game pauses and opens the dialog
        {100, 55, 0, kPause, 1, 0, 0},                   // any action
        {101, 100, kPause, kCounting, 0, 0, 0},          // resume: the count-down, not the game yet
        {101, 101, kPause, 0, 0, 0, 1},                  // restart
        {101, 103, kPause, 0, 0, 0, 0},                  // close: paused, no overlay
        {101, 102, kPause, kPause, 0, 0, 0},             // other actions under 101: nothing
        {101, -1, kPause, kPause, 0, 0, 0},
        {101, 0, kPause, kPause, 0, 0, 0},
        {102, -1, kCounting, 0, 0, 1, 0},                // the count is over: resume
        {102, 9, kCounting, 0, 0, 1, 0},
        {103, 100, kGameOver, 0, 0, 0, 1},               // game over, restart
        {103, 0, kGameOver, 0, 0, 0, 1},
        {99, 100, kPause | kGameOver, kPause | kGameOver, 0, 0, 0},   // unknown tags
        {104, 100, kPause | kGameOver, kPause | kGameOver, 0, 0, 0},
        {-1, -1, kPause | kGameOver, kPause | kGameOver, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.tag << ", " << c.action << ")");
        TestMiniGame* game = startGame();
        if (c.present & kPause) game->openPause();
        if (c.present & kGameOver) game->endGame(3, "board");
        if (c.present & kCounting) {
            CountingLayer* counting = CountingLayer::create(game);
            counting->setTag(kTagCountingLayer);
            game->addChild(counting);
        }
        const int pausesBefore = game->pauses();
        game->callback(c.tag, c.action);
        advanceFrames(1);

        EXPECT_EQ(dynamic_cast<PauseLayer*>(game->getChildByTag(101)) != nullptr, (c.left & kPause) != 0);
        EXPECT_EQ(dynamic_cast<CountingLayer*>(game->getChildByTag(102)) != nullptr, (c.left & kCounting) != 0);
        EXPECT_EQ(dynamic_cast<GameOverLayer*>(game->getChildByTag(103)) != nullptr, (c.left & kGameOver) != 0);
        EXPECT_EQ(game->pauses() - pausesBefore, c.pauses);
        EXPECT_EQ(game->resumes(), c.resumes);
        EXPECT_EQ(game->restarts(), c.restarts);
        if (c.tag == 101 && c.action == 103) {
            EXPECT_TRUE(game->isPaused());
        }
    }
}

TEST_F(OverlayProtocolTest, OverlaysSitAtTheirTagsAndDepths) {
    TestMiniGame* game = startGame();
    game->openPause();
    game->endGame(1, "board");
    ASSERT_NE(game->getChildByTag(101), nullptr);
    EXPECT_EQ(game->getChildByTag(101)->getLocalZOrder(), 100);
    EXPECT_EQ(game->getChildByTag(103)->getLocalZOrder(), 100);
    game->callback(101, 100);
    ASSERT_NE(game->getChildByTag(102), nullptr);
    EXPECT_EQ(game->getChildByTag(102)->getLocalZOrder(), 0);
}

// Resume on the dialog: 0.3 s of flight out, then "3", "2", "1" a second apart, and the game
// moves 3.0 s after the count began. The game hears nothing on the tap itself.
TEST_F(OverlayProtocolTest, ResumeFliesOutThenCountsThreeTwoOneAndTheGameMovesAtThreeSeconds) {
    TestMiniGame* game = startGame();
    game->openPause();
    advance(0.5f);   // the dialog has settled
    const int effectsBefore = soundCalls("playEffect", "sound/counting.mp3");

    tapNode(find("resume_btn"));
    const double tapped = now();
    EXPECT_TRUE(game->reports().empty());
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 1);

    // Frame by frame from the tap: the report of the dialog, each digit as it shows up, and
    // when the game moves again.
    std::vector<std::pair<std::string, double>> firstSeen;   // digit, seconds after the tap
    double resumedAt = -1;
    bool dialogGoneWithReport = false;
    while (now() - tapped < 4.0 && resumedAt < 0) {
        advanceFrames(1);
        if (game->reports().size() == 1 && !dialogGoneWithReport) {
            dialogGoneWithReport = game->getChildByTag(101) == nullptr;
            EXPECT_TRUE(dialogGoneWithReport);
        }
        std::vector<std::string> all = digits(game->getChildByTag(102));
        if (!all.empty() && (firstSeen.empty() || firstSeen.back().first != all.back()))
            firstSeen.emplace_back(all.back(), now() - tapped);
        if (game->resumes() == 1) resumedAt = now() - tapped;
    }
    ASSERT_GE(game->reports().size(), 1u);
    EXPECT_EQ(game->reports()[0].tag, 101);
    EXPECT_EQ(game->reports()[0].action, 100);
    EXPECT_NEAR(game->reports()[0].at - tapped, 0.3, 1.5 / 60) << "after the flight out, not on the tap";
    ASSERT_EQ(firstSeen.size(), 3u);
    EXPECT_EQ(firstSeen[0].first, "3");
    EXPECT_EQ(firstSeen[1].first, "2");
    EXPECT_EQ(firstSeen[2].first, "1");
    EXPECT_NEAR(firstSeen[0].second, 0.3, 1.5 / 60);
    EXPECT_NEAR(firstSeen[1].second, 1.3, 1.5 / 60);
    EXPECT_NEAR(firstSeen[2].second, 2.3, 1.5 / 60);
    EXPECT_NEAR(resumedAt, 3.3, 1.5 / 60) << "3.0 s after the count began";
    ASSERT_EQ(game->reports().size(), 2u);
    EXPECT_EQ(game->reports()[1].tag, 102);
    EXPECT_EQ(game->reports()[1].action, -1);
    EXPECT_EQ(game->getChildByTag(102), nullptr);
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(soundCalls("playEffect", "sound/counting.mp3") - effectsBefore, 3);
}

TEST_F(OverlayProtocolTest, EachDigitGrowsToTwiceItsSizeThenVanishes) {
    TestMiniGame* game = startGame();
    CountingLayer* counting = CountingLayer::create(game);
    game->addChild(counting);
    auto* three = dynamic_cast<bb::Text*>(counting->getChildren().at(0));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getString(), "3");
    EXPECT_FLOAT_EQ(three->getScale(), 1.0f);
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(three->getPositionX(), visible.width / 2);
    EXPECT_FLOAT_EQ(three->getPositionY(), visible.height / 2);
    advance(0.4f);
    EXPECT_GT(three->getScale(), 1.0f);
    EXPECT_LT(three->getScale(), 1.5f) << "sine-in: slow at first";
    advance(0.4f);
    EXPECT_NEAR(three->getScale(), 2.0f, 0.01f);
    EXPECT_EQ(three->getOpacity(), 255);
    advance(0.1f);
    EXPECT_EQ(three->getOpacity(), 0);
    EXPECT_EQ(shownDigit(counting), "");
    advance(0.1f);
    EXPECT_EQ(shownDigit(counting), "2");
    EXPECT_EQ(counting->getChildrenCount(), 2u) << "a faded digit stays as an invisible child";
}

TEST_F(OverlayProtocolTest, TouchesDuringTheCountDoNotReachTheGame) {
    TestMiniGame* game = startGame();
    game->openPause();
    advance(0.5f);
    tapNode(find("resume_btn"));
    advance(0.4f);
    ASSERT_NE(game->getChildByTag(102), nullptr);
    const int before = game->touches();
    for (bb::Vec2 at : {bb::Vec2(512, 384), bb::Vec2(10, 10), bb::Vec2(1000, 740)}) {
        touchDown(at);
        touchUp(at);
        advance(0.3f);
    }
    EXPECT_EQ(game->touches(), before);
    advance(3.0f);
    ASSERT_EQ(game->resumes(), 1);
    touchDown(bb::Vec2(512, 384));
    touchUp(bb::Vec2(512, 384));
    EXPECT_EQ(game->touches(), before + 1) << "after the count the game takes touches again";
}

TEST_F(OverlayProtocolTest, ShortCountsShowTheirOneNumberThenReport) {
    for (int start : {1, 0, -2}) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        TestMiniGame* game = startGame();
        CountingLayer* counting = CountingLayer::create(game);
        counting->setTag(kTagCountingLayer);
        game->addChild(counting);
        counting->removeAllChildren();   // drops the 3 that init began with, and its timer
        counting->startCounting(start);
        EXPECT_EQ(digits(counting), std::vector<std::string>{std::to_string(start)});
        const double began = now();
        while (game->reports().empty() && now() - began < 2.0) advanceFrames(1);
        ASSERT_EQ(game->reports().size(), 1u);
        EXPECT_EQ(game->reports()[0].tag, 102);
        EXPECT_EQ(game->reports()[0].action, -1);
        EXPECT_NEAR(game->reports()[0].at - began, 1.0, 1.5 / 60);
        advance(2.0f);
        EXPECT_EQ(game->reports().size(), 1u) << "one report only";
    }
}

// Without a delegator the count stays on screen after "1", swallowing every touch.
TEST_F(OverlayProtocolTest, ACountWithoutDelegatorStaysAndSwallows) {
    TestMiniGame* game = startGame();
    CountingLayer* counting = CountingLayer::create();
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(counting->getKAVODelagator(), nullptr);
    game->addChild(counting);
    advance(4.0f);
    EXPECT_EQ(counting->getParent(), game);
    EXPECT_EQ(digits(counting), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(shownDigit(counting), "");
    touchDown(bb::Vec2(512, 384));
    touchUp(bb::Vec2(512, 384));
    EXPECT_EQ(game->touches(), 0);
    EXPECT_TRUE(game->reports().empty());
    counting->setKAVODelagator(game);
    EXPECT_EQ(counting->getKAVODelagator(), game);
}

TEST_F(OverlayProtocolTest, WithSoundOffTheDigitsStillShowSilently) {
    KAVOManager::getInstance()->setSoundEnable(false);
    TestMiniGame* game = startGame();
    game->callback(101, 100);   // as if resumed from an (absent) pause dialog
    advance(3.1f);
    EXPECT_EQ(game->resumes(), 1);
    EXPECT_EQ(soundCalls("playEffect", "sound/counting.mp3"), 0);
}

TEST_F(OverlayProtocolTest, RestartReportsOnlyAfterTheFlightOut) {
    TestMiniGame* game = startGame();
    game->openPause();
    advance(0.5f);
    tapNode(find("restart_btn"));
    EXPECT_EQ(game->restarts(), 0);
    advance(0.25f);
    EXPECT_EQ(game->restarts(), 0);
    advance(0.1f);
    EXPECT_EQ(game->restarts(), 1);
    EXPECT_EQ(game->getChildByTag(101), nullptr);
    EXPECT_EQ(game->getChildByTag(102), nullptr);
}

TEST_F(OverlayProtocolTest, HomeLeavesAtOnceAndTellsTheGameNothing) {
    for (bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "game over" : "pause");
        TestMiniGame* game = startGame();
        game->retain();   // to look at it after its scene went
        // The game over is a promotion moment; with this count it shows no dialog over the overlay.
        KAVOManager::getInstance()->setIntegerForKey("DIFFUSE_CALL_TIMES", 1);
        if (gameOver) game->endGame(4, "board");
        else game->openPause();
        advance(0.5f);
        bb::HostBridge::clearCalls();
        tapNode(find("home_btn"));
        advanceFrames(1);
        bb::Scene* scene = runningScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(dynamic_cast<HomeScene*>(scene->getChildren().at(0)), nullptr);
        EXPECT_TRUE(game->reports().empty());
        EXPECT_TRUE(game->isPaused());
        EXPECT_TRUE(analyticsCalls().empty());
        EXPECT_GE(soundCalls("playEffect", "sound/pressed.mp3"), 1);
        game->release();
    }
}

}  // namespace
