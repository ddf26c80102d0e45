// The home scene's rating and more-games dialogs, and the promotion calls of the home scene.
#include "engine/core/Backend.h"
#include "engine/host/HostBackend.h"
#include "engine/scene/Scene.h"
#include "framework/KAVOManager.h"
#include "framework/diffuse/KAVODiffuseAboutUs.h"
#include "framework/diffuse/KAVODiffuseThumb.h"
#include "scenes/CommentLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/MoreGameLayer.h"
#include "framework/ParentalGate.h"
#include "tests/game/GateHelpers.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

class HomePromptsTest : public DiffuseFixture {
protected:
    HomeScene* home = nullptr;
    void SetUp() override {
        DiffuseFixture::SetUp();
        AppConfig::current().makerWebUrl = "https://maker.example.invalid/";
        KAVODiffuse::getInstance()->init();
        runScene(HomeScene::createScene());
        home = dynamic_cast<HomeScene*>(runningScene()->getChildren().at(0));
        advance(2.0f);
    }
    template <typename T>
    std::vector<T*> onHome() const {
        std::vector<T*> found;
        for (bb::Node* child : home->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
};

TEST_F(HomePromptsTest, TheHomeSceneCarriesTheThumbInTheBottomLeftCorner) {
    ASSERT_EQ(onHome<KAVODiffuseThumb>().size(), 1u);
    KAVODiffuseThumb* thumb = onHome<KAVODiffuseThumb>()[0];
    EXPECT_EQ(thumb->getRelativePosition(), KAVODiffuseThumbPosition::BOTTOM_LEFT);
    EXPECT_NEAR(thumb->getPositionX(), 70, 0.01);
    EXPECT_TRUE(onHome<KAVODiffuseAboutUs>().empty());   // the first run's first call shows nothing
    // Coming back to the home scene is a counted call: c = 0, the like prompt.
    runScene(HomeScene::createScene());
    EXPECT_EQ(KAVOManager::getInstance()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 1);
}

TEST_F(HomePromptsTest, RateWritesIsCommentEvenWhenTheHostCannotOpenThePage) {
    bb::Backend<bb::HostBackend>::install(nullptr);   // no host side at all: every lookup fails
    ASSERT_TRUE(driver().tapNode("button_rate"));
    ASSERT_EQ(onHome<CommentLayer>().size(), 1u);
    advance(0.4f);
    ASSERT_TRUE(driver().tapNode("comment_btn"));
    EXPECT_EQ(hostCalls("gotoComment"), 0);   // the gate first
    gate_test::answer(driver(), GateReader::Answer::Right);
    EXPECT_EQ(hostCalls("gotoComment"), 1);
    EXPECT_FALSE(bb::HostBridge::getCalls().back().delivered);
    EXPECT_TRUE(CommentLayer::isComment());
    advanceFrames(1);
    EXPECT_TRUE(onHome<CommentLayer>().empty());
    // Rated before: the dialog still opens.
    ASSERT_TRUE(driver().tapNode("button_rate"));
    EXPECT_EQ(onHome<CommentLayer>().size(), 1u);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 4);   // with the gate's key
}

// The gate refused: the rating dialog stays, nothing is opened and "IS_COMMENT" is not written.
TEST_F(HomePromptsTest, ARefusedGateLeavesTheRatingDialogOpenAndWritesNothing) {
    ASSERT_TRUE(driver().tapNode("button_rate"));
    advance(0.4f);
    for (GateReader::Answer refusal : {GateReader::Answer::Wrong, GateReader::Answer::Close}) {
        ASSERT_TRUE(driver().tapNode("comment_btn"));
        gate_test::answer(driver(), refusal);
        EXPECT_EQ(onHome<CommentLayer>().size(), 1u);
        EXPECT_EQ(hostCalls("gotoComment"), 0);
        EXPECT_FALSE(CommentLayer::isComment());
    }
}

TEST_F(HomePromptsTest, MoreGamesOpensTheMakersPageBehindTheGate) {
    ASSERT_TRUE(driver().tapNode("button_more_game"));
    advance(0.4f);
    ASSERT_TRUE(driver().tapNode("moregame_btn"));
    EXPECT_EQ(hostCalls("gotoOtherGame"), 0);
    gate_test::answer(driver(), GateReader::Answer::Right);
    ASSERT_EQ(hostCalls("gotoOtherGame"), 1);
    EXPECT_EQ(std::get<std::string>(bb::HostBridge::getCalls().back().args.at(0)), "https://maker.example.invalid/");
    advanceFrames(1);
    EXPECT_TRUE(onHome<MoreGameLayer>().empty());
}

TEST_F(HomePromptsTest, TwoStackedDialogsCloseOneAtATime) {
    CommentLayer* first = CommentLayer::create();
    MoreGameLayer* second = MoreGameLayer::create();
    home->addChild(first);
    home->addChild(second);
    // Pressed while still flying in: the top dialog closes at once.
    advanceFrames(4);
    const auto backOf = [](DialogLayer* dialog) { return dialog->getLayout()->getChildByName("panel_bg")->getChildByName("back_btn"); };
    tapNode(backOf(second));   // down and up in the same frame, at the button's place of the moment
    advanceFrames(1);
    EXPECT_EQ(onHome<MoreGameLayer>().size(), 0u);
    EXPECT_EQ(onHome<CommentLayer>().size(), 1u);
    advance(0.4f);
    tapNode(backOf(first));
    advanceFrames(1);
    EXPECT_TRUE(onHome<CommentLayer>().empty());
    EXPECT_EQ(hostCalls("gotoComment"), 0);
    EXPECT_EQ(CommentLayer::getCommentCount(), 0);
    CommentLayer::saveCommentCount(3);
    MoreGameLayer::saveMoreGameCount(4);
    EXPECT_EQ(CommentLayer::getCommentCount(), 3);
    EXPECT_EQ(MoreGameLayer::getMoreGameCount(), 4);
}

}  // namespace
