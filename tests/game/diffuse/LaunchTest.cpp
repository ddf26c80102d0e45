// The promotion manager at the game's launch: the home screen's first decision is made from
// what the store held before this launch, and the launch is stored and the catalogue asked
// for only once that screen has been drawn.
#include "app/AppDelegate.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/diffuse/KAVODiffuseAboutUs.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

class LaunchTest : public DiffuseFixture {
protected:
    static constexpr const char* kPath = "/android/morphbot.json";
    PromotionTestServer server;

    static bool stored() { return bb::SettingsStore::getInstance()->getBoolForKey(KAVODiffuse::kLaunchTimeKey, false); }
    static size_t aboutUsShown() {
        size_t shown = 0;
        bb::Scene* scene = bb::Director::getInstance()->getRunningScene();
        for (bb::Node* layer : scene->getChildren())
            for (bb::Node* child : layer->getChildren()) shown += dynamic_cast<KAVODiffuseAboutUs*>(child) != nullptr;
        return shown;
    }
};

TEST_F(LaunchTest, TheLaunchIsStoredAndTheCatalogueAskedForOnceTheHomeScreenIsDrawn) {
    struct Case {
        const char* what;
        bool launchedBefore;
    };
    for (const Case& c : {Case{"a fresh install", false}, Case{"a second launch", true}}) {
        SCOPED_TRACE(c.what);
        useFrameSize(1024, 768);   // no scene running yet
        bb::Director* director = bb::Director::getInstance();
        server.set(kPath, R"({"apps": []})");
        AppConfig::current().promotionServerUrl = server.base();
        bb::SettingsStore::getInstance()->setBoolForKey(KAVODiffuse::kLaunchTimeKey, c.launchedBefore);
        const size_t asked = server.log().size();

        AppDelegate app(nullptr);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(aboutUsShown(), c.launchedBefore ? 1u : 0u) << "the first decision, from the store as it was";
        director->stepFrame(1.0f / 60);   // the home screen's first frame
        EXPECT_EQ(stored(), c.launchedBefore) << "stored before the first frame was drawn";
        EXPECT_FALSE(KAVODiffuse::getInstance()->isWaitingForCatalogue());
        EXPECT_EQ(bb::HttpClient::getInstance()->pendingCount(), 0u) << "asked before the first frame was drawn";
        director->stepFrame(1.0f / 60);
        EXPECT_TRUE(stored());
        EXPECT_TRUE(KAVODiffuse::getInstance()->isWaitingForCatalogue());
        ASSERT_TRUE(settle());
        EXPECT_EQ(server.log().size(), asked + 1) << "asked for once";
        for (int frame = 0; frame < 5; ++frame) director->stepFrame(1.0f / 60);
        EXPECT_EQ(server.log().size(), asked + 1);
    }
}

}  // namespace
