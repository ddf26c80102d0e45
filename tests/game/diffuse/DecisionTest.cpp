// When diffuse() shows what: the about-us slot of a run, the counter with its period, the like
// prompt until the player has rated, interstitials for ready entries, and the entry rotation.
#include "engine/scene/Layer.h"
#include "engine/settings/SettingsStore.h"
#include "framework/diffuse/KAVODiffuseAboutUs.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

class DecisionTest : public DiffuseFixture {
protected:
    bb::Layer* layer = nullptr;
    void SetUp() override {
        DiffuseFixture::SetUp();
        layer = bb::Layer::create();
        driver().runNode(layer);
    }
    static bb::SettingsStore* store() { return bb::SettingsStore::getInstance(); }
    // What the last diffuse() call added to the layer: "like", "interstitial", "about" or "".
    std::string shown(size_t before) const {
        if (layer->getChildren().size() == before) return "";
        bb::Node* last = layer->getChildren().back();
        if (dynamic_cast<KAVODiffuseLikeConfirm*>(last)) return "like";
        if (dynamic_cast<KAVODiffuseInterstitial*>(last)) return "interstitial";
        if (dynamic_cast<KAVODiffuseAboutUs*>(last)) return "about";
        return "other";
    }
    std::string call(int period = 5) {
        const size_t before = layer->getChildren().size();
        const bool result = KAVODiffuse::getInstance()->diffuse(nullptr, layer, period);
        const std::string what = shown(before);
        EXPECT_EQ(result, !what.empty());
        return what;
    }
};

TEST_F(DecisionTest, TheFirstRunShowsNothingFirstThenTheCounterDecides) {
    KAVODiffuse::getInstance()->init();   // the packaged catalogue: three ready entries
    EXPECT_TRUE(store()->getBoolForKey("DIFFUSE_LAUNCH_TIME"));
    EXPECT_EQ(call(), "");                                  // the run's first call
    EXPECT_EQ(store()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 0);
    std::vector<std::string> got;
    for (int c = 0; c <= 30; ++c) got.push_back(call());
    std::vector<std::string> expected;
    for (int c = 0; c <= 30; ++c) {
        if (c % 5 != 0) expected.push_back("");
        else expected.push_back((c / 5) % 5 == 0 ? "like" : "interstitial");
    }
    // like, nothing x4, interstitial, nothing x4, ... like at 25, interstitial at 30.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(store()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 31);
}

TEST_F(DecisionTest, OnceRatedTheLikeSlotsShowAnInterstitialInstead) {
    KAVODiffuse::getInstance()->init();
    call();
    store()->setBoolForKey("DIFFUSE_HAS_RATE", true);
    EXPECT_EQ(call(), "interstitial");   // c = 0
    store()->setIntegerForKey("DIFFUSE_CALL_TIMES", 25);
    EXPECT_EQ(call(), "interstitial");
}

TEST_F(DecisionTest, ALaterRunOpensWithTheAboutUsDialogAndDoesNotCount) {
    store()->setBoolForKey("DIFFUSE_LAUNCH_TIME", true);   // started before
    store()->setIntegerForKey("DIFFUSE_CALL_TIMES", 7);
    KAVODiffuse::getInstance()->init();
    EXPECT_EQ(call(0), "about");   // the period does not matter for this slot
    EXPECT_EQ(store()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 7);
    EXPECT_EQ(call(), "");
    EXPECT_EQ(store()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 8);
}

TEST_F(DecisionTest, APeriodOfZeroOrBelowShowsNothingAndCountsNothing) {
    KAVODiffuse::getInstance()->init();
    call();
    for (int period : {0, -1, -5}) {
        SCOPED_TRACE(period);
        EXPECT_EQ(call(period), "");
        EXPECT_EQ(store()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 0);
    }
}

TEST_F(DecisionTest, NoReadyEntryMeansNoInterstitial) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [{"name": "never ready"}]})"));
    call();
    store()->setBoolForKey("DIFFUSE_HAS_RATE", true);
    EXPECT_EQ(call(), "");   // c = 0: no like prompt (rated), no entry
    EXPECT_EQ(store()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 1);
}

TEST_F(DecisionTest, OnlyReadyEntriesRotateInCatalogueOrder) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    const std::string ready = R"("icon_url": "diffusex/app_rocket_icon.png", "image_url": "diffusex/app_rocket_picture.png")";
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [{"name": "one", "icon_url": "diffusex/app_rocket_icon.png"},
        {"name": "two", )" + ready + R"(}, {"name": "three", "image_url": "diffusex/app_rocket_picture.png"}]})"));
    for (int i = 0; i < 4; ++i) {
        KAVODiffuseData* entry = diffuse->getDiffuseData();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getName(), "two");
        EXPECT_EQ(diffuse->getCursor(), 2u);   // just past the entry returned
    }
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [{"name": "a", )" + ready + R"(}, {"name": "b", )" + ready + R"(}]})"));
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(diffuse->getDiffuseData()->getName());
    // The cursor is not reset by a new catalogue: it went on from 2, wrapped to 0.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a", "b"}));
}

}  // namespace
