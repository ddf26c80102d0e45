// What the overlays do with bad content: leaderboard ids that are missing or malformed,
// dialogs that lack a child, dialogs that cannot be loaded at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "overlays/GameInfo.h"
#include "overlays/GameOverLayer.h"
#include "overlays/MiniGameOverlays.h"
#include "overlays/PauseLayer.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/OverlayFixture.h"
#include "tests/game/TestMiniGame.h"

namespace {

// Adds control over where FileUtils looks first, so a test can put a broken file in place of a
// packaged one. The search paths belong to the shared FileUtils instance, so a change made here
// holds for every later load until the paths are set again.
class OverlayBadInputTest : public OverlayFixture {
protected:
    // Files written to the data folder from now on hide the packaged ones of the same name.
    void putDataFolderFirst() {
        // Works on the current list, so calling this again without restoreSearchPaths() in between
        // puts the folder in twice.
        std::vector<std::string> paths = bb::FileUtils::getInstance()->getSearchPaths();
        paths.insert(paths.begin(), tempDir());
        bb::FileUtils::getInstance()->setSearchPaths(paths);
    }
    void restoreSearchPaths() {
        // Emptied first so that no folder a test put in front survives. The data folder then goes
        // back in last, behind the packaged ones.
        bb::FileUtils::getInstance()->setSearchPaths({});
        AppDelegate::appendSearchPaths();
        bb::FileUtils::getInstance()->addSearchPath(tempDir());
    }
    TestMiniGame* startGame() {
        TestMiniGame* game = nullptr;
        runScene(TestMiniGame::createScene(&game));
        return game;
    }
};

// The body goes in as it is, with no escaping, so callers pass ready-made key and value tags.
std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n"; }

TEST_F(OverlayBadInputTest, LeaderboardIdsAreEmptyWhenTheFileOrTheKeyIsBad) {
    struct Case {
        const char* what;
        const char* file;   // null: no file at all
        std::vector<std::string> ids;
    };
    const std::string all = "<key>ios_gamecenter_id_1</key><string>a</string><key>ios_gamecenter_id_2</key>"
                            "<string>b</string><key>ios_gamecenter_id_3</key><string>c</string>";
    // Key 2 is left out, so its id must come back empty while "a" and "c" on either side are still
    // read.
    const std::string noSecond = "<key>ios_gamecenter_id_1</key><string>a</string><key>ios_gamecenter_id_3</key><string>c</string>";
    // Ids 1 and 3 have values that are not strings. The integer must give an empty id, not "5",
    // and "b" must still be read between them.
    const std::string notText = "<key>ios_gamecenter_id_1</key><integer>5</integer><key>ios_gamecenter_id_2</key>"
                                "<string>b</string><key>ios_gamecenter_id_3</key><dict/>";
    // These need names because the cases keep only c_str() pointers; a temporary from plist()
    // would be gone before the loop reads it.
    const std::string good = plist(all), lacking = plist(noSecond), wrongKinds = plist(notText);
    const Case cases[] = {
        {"complete", good.c_str(), {"a", "b", "c"}},
        {"missing", nullptr, {"", "", ""}},
        {"malformed", "<plist><dict><key>ios_gamecenter_id_1</key><string>a", {"", "", ""}},
        {"not a plist", "hello", {"", "", ""}},
        {"lacks a key", lacking.c_str(), {"a", "", "c"}},
        {"not texts", wrongKinds.c_str(), {"", "b", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ids are kept by the single instance, so it has to go before each case or the answers
        // of the previous one would be checked again.
        GameInfo::destroyInstance();
        if (c.file) {
            writeFile("game_info.xml", c.file);
            putDataFolderFirst();
        } else {
            bb::FileUtils::getInstance()->setSearchPaths({tempDir()});   // which holds none
        }
        // Made only after the file and the search paths are in place, since this is where the ids
        // get read.
        GameInfo* info = GameInfo::getInstance();
        EXPECT_EQ(info->getMini1GCName(), c.ids[0]);
        EXPECT_EQ(info->getMini2GCName(), c.ids[1]);
        EXPECT_EQ(info->getMini3GCName(), c.ids[2]);
        EXPECT_EQ(GameInfo::getInstance(), info) << "one instance";
        // The game goes on: a game over with an empty id still shows and stores its score.
        restoreSearchPaths();
        TestMiniGame* game = startGame();
        // The second id is empty in four of the six cases and "b" in "complete" and "not texts",
        // so endGame runs with both kinds.
        game->endGame(3, info->getMini2GCName());
        EXPECT_NE(game->getChildByTag(103), nullptr);
        // Without this the "missing" case would find the file left by "complete". Removing a file
        // that does not exist is no error here.
        std::filesystem::remove(dataDir() / "game_info.xml");
    }
}

TEST_F(OverlayBadInputTest, ThePackagedIdsAreReadOnce) {
    GameInfo* info = GameInfo::getInstance();
    EXPECT_EQ(info->getMini1GCName(), "boltbrawl.board.battle");
    EXPECT_EQ(info->getMini2GCName(), "boltbrawl.board.targets");
    EXPECT_EQ(info->getMini3GCName(), "boltbrawl.board.planes");
    // A file that changes later is not read again.
    writeFile("game_info.xml", plist("<key>ios_gamecenter_id_1</key><string>other</string>"));
    // With the packaged folder still in front, the old id would come back even from a second read,
    // and the check below would prove nothing.
    putDataFolderFirst();
    EXPECT_EQ(GameInfo::getInstance()->getMini1GCName(), "boltbrawl.board.battle");
}

// A dialog without some of its children: those are skipped with one line each, the rest work.
TEST_F(OverlayBadInputTest, ADialogLackingAChildSkipsItWithOneLogLine) {
    putDataFolderFirst();
    writeLayout("dialog_game_pause.csb", R"(<layout>
      <sheet file="game_ui.plist"/>
      <sprite name="panel_bg_2" source="frame" image="panel_pause.png">
        <button name="resume_btn" source="frame" normal="button_resume.png" position="410,158"/>
        <button name="sound_on_btn" source="frame" normal="button_sound_on.png" position="570,155"/>
      </sprite>
    </layout>)");
    writeLayout("dialog_game_over.csb", R"(<layout>
      <sheet file="game_ui.plist"/>
      <sprite name="panel_bg_2" source="frame" image="panel_game_over.png">
        <text name="text_score" font="Coalition.ttf" fontSize="40" text="0" position="300,300"/>
        <button name="restart_btn" source="frame" normal="button_restart.png" position="296,40"/>
      </sprite>
    </layout>)");
    TestMiniGame* game = startGame();
    game->openPause();
    ASSERT_NE(game->getChildByTag(101), nullptr);
    for (const char* name : {"restart_btn", "sound_off_btn", "home_btn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(logLinesWith(std::string("dialog_game_pause.csb has no panel_bg_2/") + name), 1);
    }
    // The total shows that no fourth child was reported, which the three checks by name would not
    // notice.
    EXPECT_EQ(logLinesWith("dialog_game_pause.csb has no"), 3);
    advance(0.5f);
    tapNode(find("sound_on_btn"));   // the missing partner is not needed to switch off
    EXPECT_FALSE(KAVOManager::getInstance()->isMusicEnable());
    tapNode(find("resume_btn"));
    // Leaves time for the count-down to run out before the resume is counted.
    advance(3.5f);
    EXPECT_EQ(game->resumes(), 1);

    // Drops the lines of the pause dialog, so the counts below cover only what endGame brings
    // about.
    m_log.clear();
    game->endGame(8, "board");
    ASSERT_NE(game->getChildByTag(103), nullptr);
    for (const char* name : {"text_best", "home_btn", "moregame_btn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(logLinesWith(std::string("dialog_game_over.csb has no panel_bg_2/") + name), 1);
    }
    EXPECT_EQ(find<bb::Text>("text_score")->getString(), "8");
    EXPECT_EQ(KAVOManager::getInstance()->getIntegerForKey("GAME_HIGH_SCORE_1"), 8) << "the best is kept without its text";
    advance(0.5f);
    tapNode(find("restart_btn"));
    advance(0.4f);
    EXPECT_EQ(game->restarts(), 1);
}

// A dialog that cannot be loaded makes no overlay; the game carries on instead of hanging.
TEST_F(OverlayBadInputTest, AnOverlayThatCannotBeMadeIsNullAndTheGameGoesOn) {
    putDataFolderFirst();
    // Two kinds of failure are covered: text that is no layout here, and an empty file for the
    // game over dialog.
    writeFile("dialog_game_pause.csb", "not a layout");
    writeFile("dialog_game_over.csb", "");
    EXPECT_EQ(PauseLayer::create(), nullptr);
    EXPECT_EQ(PauseLayer::createPauseLayer(nullptr), nullptr);
    EXPECT_EQ(GameOverLayer::create(), nullptr);
    EXPECT_EQ(GameOverLayer::createGameOverLayer(nullptr), nullptr);

    TestMiniGame* game = startGame();
    game->openPause();
    EXPECT_EQ(game->getChildByTag(101), nullptr);
    // No frame has run since openPause, so the resume must happen inside that call, without a
    // count-down.
    EXPECT_EQ(game->resumes(), 1) << "a pause with no dialog resumes at once";
    EXPECT_FALSE(game->isPaused());
    game->endGame(4, "board");
    EXPECT_EQ(game->getChildByTag(103), nullptr);
    EXPECT_EQ(MiniGameOverlays::showGameOver(nullptr, game, 4, "board"), nullptr);
    // Reports about overlays that are not there change nothing.
    game->callback(101, 100);
    EXPECT_NE(game->getChildByTag(102), nullptr) << "the count-down needs no layout";
    // The first argument says which overlay reports. Code 100 from 101 brought up the count-down,
    // while 100 from 103 restarts the game, though neither dialog was ever made.
    game->callback(103, 100);
    EXPECT_EQ(game->restarts(), 1);
    // Runs what the two reports set off, so that a crash there shows up within this test.
    advanceFrames(2);
}

}  // namespace
