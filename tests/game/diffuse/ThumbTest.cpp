// The bobbing promotion thumb: its nine places, the parental gate before its interstitial (one
// per touch), moving on to the next ready app when the interstitial closes, and staying
// invisible without a ready app.
#include <algorithm>

#include "engine/scene/Layer.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"
#include "framework/diffuse/KAVODiffuseThumb.h"
#include "framework/ParentalGate.h"
#include "tests/game/GateHelpers.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

using P = KAVODiffuseThumbPosition;

class ThumbTest : public DiffuseFixture {
protected:
    bb::Layer* layer = nullptr;
    void SetUp() override {
        DiffuseFixture::SetUp();
        layer = bb::Layer::create();
    }
    KAVODiffuseThumb* showThumb(P::Position position = P::BOTTOM_LEFT) {
        KAVODiffuse::getInstance()->showThumb(layer, position);
        driver().runNode(layer);
        advanceFrames(1);
        return layer->getChildren().empty() ? nullptr : dynamic_cast<KAVODiffuseThumb*>(layer->getChildren().back());
    }
    int interstitials() const {
        int n = 0;
        for (bb::Node* child : layer->getChildren()) n += dynamic_cast<KAVODiffuseInterstitial*>(child) != nullptr;
        return n;
    }
};

TEST_F(ThumbTest, TheNinePlacesOfAHundredSquareIconOnA1280By720Screen) {
    const bb::Size screen(1280, 720), icon(100, 100);
    struct Case {
        int position;
        float x, y;
    };
    for (const Case& c : {Case{P::TOP_LEFT, 70, 650}, Case{P::TOP_CENTER, 640, 650}, Case{P::TOP_RIGHT, 1210, 650},
                          Case{P::MIDDLE_LEFT, 70, 360}, Case{P::CENTER, 640, 360}, Case{P::MIDDLE_RIGHT, 1210, 360},
                          Case{P::BOTTOM_LEFT, 70, 70}, Case{P::BOTTOM_CENTER, 640, 70}, Case{P::BOTTOM_RIGHT, 1210, 70},
                          Case{99, 0, 0}, Case{109, 0, 0}}) {
        SCOPED_TRACE(c.position);
        const bb::Vec2 at = KAVODiffuseThumb::positionFor(static_cast<P::Position>(c.position), screen, icon);
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_FLOAT_EQ(at.y, c.y);
    }
}

TEST_F(ThumbTest, AReadyAppShowsItsIconInTheCornerAndBobs) {
    KAVODiffuse::getInstance()->init();   // the packaged catalogue: 100 x 100 icons
    KAVODiffuseThumb* thumb = showThumb(P::TOP_RIGHT);
    ASSERT_NE(thumb, nullptr);
    ASSERT_NE(thumb->getDiffuseData(), nullptr);
    EXPECT_EQ(thumb->getDiffuseData()->getName(), "Bubble Bakery");
    EXPECT_FLOAT_EQ(thumb->getBoundingBox().size.width, 100);
    EXPECT_NEAR(thumb->getPositionX(), 1024 - 70, 0.01);
    EXPECT_NEAR(thumb->getPositionY(), 768 - 70, 3.0);   // a frame or two into its first bob
    const float start = thumb->getPositionY();
    float highest = start;
    for (int frame = 0; frame < 120; ++frame) {
        advanceFrames(1);
        highest = std::max(highest, thumb->getPositionY());
    }
    EXPECT_NEAR(highest, 768 - 70 + 20, 0.5);
    EXPECT_NEAR(thumb->getPositionY(), start, 0.01);   // one bob lasts 2 s
}

TEST_F(ThumbTest, TouchingTwiceAsksOneGateOpensOneInterstitialAndClosingItMovesOnToTheNextApp) {
    KAVODiffuse::getInstance()->init();
    KAVODiffuseThumb* thumb = showThumb();
    ASSERT_NE(thumb, nullptr);
    advance(0.3f);
    driver().tap(thumb->getPosition());
    driver().tap(thumb->getPosition());   // the gate's veil takes the second touch
    EXPECT_EQ(interstitials(), 0);
    EXPECT_TRUE(ParentalGate::isOpen());
    EXPECT_TRUE(thumb->isBusy());
    gate_test::answer(driver(), GateReader::Answer::Right);
    const bb::Vec2 at = thumb->getPosition();
    EXPECT_EQ(interstitials(), 1);
    EXPECT_TRUE(thumb->isBusy());
    EXPECT_EQ(thumb->getNumberOfRunningActions(), 0u);   // still where the bob left it
    advance(0.5f);
    EXPECT_NEAR(thumb->getPositionY(), at.y, 0.01);
    for (const char* next : {"Rocket Garden", "Puddle Jumpers", "Bubble Bakery"}) {
        SCOPED_TRACE(next);
        advance(0.6f);
        // The gate was answered for this way out: the interstitial's confirm asks no more.
        ASSERT_TRUE(driver().tapNode(std::string(next) == "Puddle Jumpers" ? "confirm" : "cancel"));
        EXPECT_FALSE(ParentalGate::isOpen());
        advance(0.6f);
        EXPECT_EQ(interstitials(), 0);
        EXPECT_EQ(thumb->getDiffuseData()->getName(), next);
        EXPECT_FALSE(thumb->isBusy());
        EXPECT_FLOAT_EQ(thumb->getPositionX(), 70);   // back at its place, bobbing again
        EXPECT_GE(thumb->getPositionY(), 70);
        EXPECT_LE(thumb->getPositionY(), 90);
        EXPECT_EQ(thumb->getNumberOfRunningActions(), 1u);
        driver().tap(thumb->getPosition() + bb::Vec2(0, 1));
        gate_test::answer(driver(), GateReader::Answer::Right);
        EXPECT_EQ(interstitials(), 1);
    }
    EXPECT_EQ(gate_test::linksInHostLog().size(), 1u);   // the one confirm
}

// A refused gate (a wrong key or the cross) opens no interstitial and reports nothing: the
// thumb keeps its app, keeps bobbing and can be touched again.
TEST_F(ThumbTest, ARefusedGateLeavesTheThumbBobbingWithItsApp) {
    KAVODiffuse::getInstance()->init();
    KAVODiffuseThumb* thumb = showThumb();
    ASSERT_NE(thumb, nullptr);
    KAVODiffuseData* shown = thumb->getDiffuseData();
    for (GateReader::Answer refusal : {GateReader::Answer::Wrong, GateReader::Answer::Close}) {
        advance(0.3f);
        driver().tap(thumb->getPosition());
        ASSERT_TRUE(ParentalGate::isOpen());
        gate_test::answer(driver(), refusal);
        EXPECT_EQ(interstitials(), 0);
        EXPECT_FALSE(thumb->isBusy());
        EXPECT_EQ(thumb->getDiffuseData(), shown);
        EXPECT_EQ(thumb->getNumberOfRunningActions(), 1u);
    }
    EXPECT_TRUE(gate_test::linksInHostLog().empty());
}

// The thumb carries the store's shopping bag on its top-right corner; the badge leaves the
// thumb's own box (its size and place) alone.
TEST_F(ThumbTest, TheThumbWearsTheShoppingBagBadge) {
    KAVODiffuse::getInstance()->init();
    KAVODiffuseThumb* thumb = showThumb();
    ASSERT_NE(thumb, nullptr);
    bb::Node* badge = thumb->getChildByName(KAVODiffuseThumb::kBadgeName);
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 100 - KAVODiffuseThumb::kBadgeInset);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 100 - KAVODiffuseThumb::kBadgeInset);
    EXPECT_FLOAT_EQ(thumb->getBoundingBox().size.width, 100);
}

TEST_F(ThumbTest, AThumbMadeBeforeTheCatalogueArrivedStaysInvisibleForTheVisit) {
    PromotionTestServer server;
    server.set("/android/morphbot.json", {200, R"({"apps": [{"name": "late", "icon_url": "diffusex/app_rocket_icon.png",
        "image_url": "diffusex/app_rocket_picture.png"}]})", 0, 200});
    AppConfig::current().promotionServerUrl = server.base();
    KAVODiffuse::getInstance()->init();
    KAVODiffuseThumb* thumb = showThumb();
    ASSERT_NE(thumb, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_NE(KAVODiffuse::getInstance()->getDiffuseData(), nullptr);   // ready now
    advance(1.0f);
    EXPECT_EQ(thumb->getDiffuseData(), nullptr);
    EXPECT_FLOAT_EQ(thumb->getContentSize().width, 0);
    driver().tap(thumb->getPosition());
    EXPECT_EQ(interstitials(), 0);
}

TEST_F(ThumbTest, WithNoReadyAppLeftTheThumbKeepsItsIconAndStaysStill) {
    const std::filesystem::path picture = dataDir() / "picture.png";
    std::filesystem::copy_file(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources/diffusex/app_rocket_picture.png", picture);
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [{"name": "only", "icon_url": "diffusex/app_rocket_icon.png",
        "image_url": ")" + picture.string() + R"("}]})"));
    KAVODiffuseThumb* thumb = showThumb();
    ASSERT_NE(thumb->getDiffuseData(), nullptr);
    driver().tap(thumb->getPosition());
    gate_test::answer(driver(), GateReader::Answer::Right);
    ASSERT_EQ(interstitials(), 1);
    std::filesystem::remove(picture);   // readiness is asked afresh: not ready any more
    advance(0.6f);
    ASSERT_TRUE(driver().tapNode("cancel"));
    advance(0.6f);
    EXPECT_TRUE(thumb->isBusy());
    EXPECT_EQ(thumb->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(thumb->getContentSize().width, 100);
    driver().tap(thumb->getPosition());
    EXPECT_FALSE(ParentalGate::isOpen());
    EXPECT_EQ(interstitials(), 0);
}

}  // namespace
