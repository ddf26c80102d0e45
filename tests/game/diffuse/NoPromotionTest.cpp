// A build without promotion ("promotion": false in the app configuration, docs/config.md): no
// catalogue request, no thumb, no promotion dialog, no more-games buttons; the counters are left
// alone. The rating button and its gate stay.
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "framework/ParentalGate.h"
#include "framework/diffuse/KAVODiffuseLayer.h"
#include "framework/diffuse/KAVODiffuseThumb.h"
#include "scenes/HomeScene.h"
#include "tests/game/GateHelpers.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

class NoPromotionTest : public DiffuseFixture {
protected:
    void SetUp() override {
        DiffuseFixture::SetUp();
        server.set("/android/morphbot.json", R"({"apps": [{"name": "served", "icon_url": "diffusex/app_rocket_icon.png",
            "image_url": "diffusex/app_rocket_picture.png", "market_url": "https://store.example.invalid/served"}]})");
        AppConfig::current().promotionServerUrl = server.base();
        AppConfig::current().promotion = false;
        bb::SettingsStore::getInstance()->setBoolForKey(KAVODiffuse::kLaunchTimeKey, true);   // a later run
        bb::SettingsStore::getInstance()->setIntegerForKey(KAVODiffuse::kCallTimesKey, 5);    // an interstitial's turn
    }
    PromotionTestServer server;
};

TEST_F(NoPromotionTest, NoCatalogueIsAskedForAndNoneIsLoaded) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    EXPECT_FALSE(diffuse->isWaitingForCatalogue());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("/android/morphbot.json"), 0);
    EXPECT_TRUE(diffuse->getEntries().empty());   // not even the packaged one
    EXPECT_EQ(diffuse->getDiffuseData(), nullptr);
    EXPECT_FALSE(writableHas("morphbot.json"));
}

TEST_F(NoPromotionTest, TheHomeSceneHasNoThumbNoPromotionDialogAndNoMoreGamesButton) {
    KAVODiffuse::getInstance()->init();
    for (int visit = 0; visit < 3; ++visit) {   // the about-us slot, then counted calls
        SCOPED_TRACE(visit);
        runScene(HomeScene::createScene());
        advance(2.0f);
        bb::Node* home = runningScene()->getChildren().at(0);
        for (bb::Node* child : home->getChildren()) {
            EXPECT_EQ(dynamic_cast<KAVODiffuseThumb*>(child), nullptr);
            EXPECT_EQ(dynamic_cast<KAVODiffuseLayer*>(child), nullptr);
        }
        EXPECT_EQ(driver().findNode("button_more_game"), nullptr);   // not shown
        EXPECT_NE(driver().findNode("button_rate"), nullptr);
    }
    EXPECT_EQ(bb::SettingsStore::getInstance()->getIntegerForKey(KAVODiffuse::kCallTimesKey, 0), 5);
    EXPECT_FALSE(KAVODiffuse::getInstance()->diffuse(nullptr, dynamic_cast<bb::Layer*>(runningScene()->getChildren().at(0)), 5));
    EXPECT_FALSE(KAVODiffuse::getInstance()->showAboutUs(nullptr, dynamic_cast<bb::Layer*>(runningScene()->getChildren().at(0))));
}

// The game's own rating button still leads to the rating page, behind the gate.
TEST_F(NoPromotionTest, TheRatingButtonStaysBehindTheGate) {
    KAVODiffuse::getInstance()->init();
    runScene(HomeScene::createScene());
    advance(2.0f);
    ASSERT_TRUE(driver().tapNode("button_rate"));
    advance(0.4f);
    ASSERT_TRUE(driver().tapNode("comment_btn"));
    ASSERT_TRUE(ParentalGate::isOpen());
    gate_test::answer(driver(), GateReader::Answer::Right);
    EXPECT_EQ(gate_test::linksInHostLog(), std::vector<std::string>{"gotoComment"});
}

}  // namespace
