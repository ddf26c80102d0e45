// The five promotion dialogs through their real buttons: end codes, links behind the parental
// gate, the rating flag, the like prompt's hand-over, double taps, Chinese layouts, creation
// failures and the interstitial's scale.
#include "engine/host/Language.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/settings/SettingsStore.h"
#include "framework/diffuse/KAVODiffuseAboutUs.h"
#include "framework/diffuse/KAVODiffuseAdviseConfirm.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"
#include "framework/diffuse/KAVODiffuseRateConfirm.h"
#include "framework/ParentalGate.h"
#include "tests/game/GateHelpers.h"
#include "tests/game/diffuse/DiffuseFixture.h"

#include <chrono>
#include <thread>

namespace {

class DialogTest : public DiffuseFixture {
protected:
    bb::Layer* layer = nullptr;
    RecordingDelegator delegator;
    KAVODiffuseData* entry = nullptr;

    void SetUp() override {
        DiffuseFixture::SetUp();
        AppConfig::current().makerSocialUrl = "https://social.example.invalid/us";
        AppConfig::current().storePageUrl = "https://store.example.invalid/boltbrawl";
        KAVODiffuse::getInstance()->init();   // the packaged catalogue
        entry = KAVODiffuse::getInstance()->getDiffuseData();
        layer = bb::Layer::create();
        driver().runNode(layer);
    }
    void TearDown() override {
        bb::setLanguageOverride("");
        DiffuseFixture::TearDown();
    }
    KAVODiffuseLayer* make(const std::string& kind) {
        if (kind == "about") return KAVODiffuseAboutUs::create(&delegator);
        if (kind == "interstitial") return KAVODiffuseInterstitial::create(&delegator, entry);
        if (kind == "like") return KAVODiffuseLikeConfirm::create(&delegator, layer);
        if (kind == "rate") return KAVODiffuseRateConfirm::create(&delegator);
        return KAVODiffuseAdviseConfirm::create(&delegator);
    }
    // Shows the dialog, lets it rise into place and taps one of its buttons; a parental gate
    // that comes up is answered `answer`, from what it shows.
    void showAndTap(const std::string& kind, const char* button,
                    GateReader::Answer answer = GateReader::Answer::Right) {
        KAVODiffuseLayer* dialog = make(kind);
        ASSERT_NE(dialog, nullptr);
        layer->addChild(dialog);
        advance(0.6f);
        ASSERT_TRUE(driver().tapNode(button));
        if (ParentalGate::isOpen()) gate_test::answer(driver(), answer);
        advance(0.6f);   // the leaving animation
    }
    std::vector<std::string> openedUrls() const {
        std::vector<std::string> urls;
        for (const bb::HostCall& call : bb::HostBridge::getCalls())
            if (call.method == "gotoOtherGame") urls.push_back(std::get<std::string>(call.args.at(0)));
        return urls;
    }
    int dialogsOnLayer() const {
        int n = 0;
        for (bb::Node* child : layer->getChildren()) n += dynamic_cast<KAVODiffuseLayer*>(child) != nullptr;
        return n;
    }
};

TEST_F(DialogTest, EveryButtonReportsItsEndCodeOpensItsLinkAndCloses) {
    ASSERT_NE(entry, nullptr);
    struct Case {
        const char* kind;
        const char* button;
        std::vector<int> codes;
        std::vector<std::string> urls;
    };
    const std::vector<Case> cases = {
        {"about", "confirm", {102}, {"https://social.example.invalid/us"}},
        {"about", "cancel", {101}, {}},
        {"interstitial", "confirm", {202}, {entry->getMarketUrl()}},
        {"interstitial", "cancel", {201}, {}},
        {"rate", "confirm", {402}, {"https://store.example.invalid/boltbrawl"}},
        {"rate", "cancel", {401}, {}},
        {"advise", "confirm", {502}, {"https://store.example.invalid/boltbrawl"}},
        {"advise", "cancel", {501}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.button);
        delegator.codes.clear();
        bb::HostBridge::clearCalls();
        showAndTap(c.kind, c.button);
        EXPECT_EQ(delegator.codes, c.codes);
        EXPECT_EQ(openedUrls(), c.urls);
        EXPECT_EQ(dialogsOnLayer(), 0);
    }
}

// Every confirm that leaves the game waits for the gate; refused (a wrong key or the cross),
// the dialog stays as it was: no link, no end code, no rating flag, and its own cancel still
// closes it with its cancel code. The gate is never the dialog's cancel.
TEST_F(DialogTest, ARefusedGateLeavesTheDialogWaitingAndIsNotItsCancel) {
    ASSERT_NE(entry, nullptr);
    const std::vector<std::pair<std::string, int>> cases = {
        {"about", 101}, {"interstitial", 201}, {"rate", 401}, {"advise", 501}};
    for (const auto& [kind, cancelCode] : cases) {
        for (GateReader::Answer refusal : {GateReader::Answer::Wrong, GateReader::Answer::Close}) {
            SCOPED_TRACE(testing::Message() << kind << (refusal == GateReader::Answer::Wrong ? " wrong" : " close"));
            delegator.codes.clear();
            bb::HostBridge::clearCalls();
            KAVODiffuseLayer* dialog = make(kind);
            layer->addChild(dialog);
            advance(0.6f);
            ASSERT_TRUE(driver().tapNode("confirm"));
            EXPECT_TRUE(ParentalGate::isOpen());
            EXPECT_FALSE(dialog->isLeaving());
            EXPECT_TRUE(dialog->isAskingGate());
            gate_test::answer(driver(), refusal);
            advance(1.0f);
            EXPECT_FALSE(ParentalGate::isOpen());
            EXPECT_EQ(dialogsOnLayer(), 1);
            EXPECT_FALSE(dialog->isLeaving());
            EXPECT_FALSE(dialog->isAskingGate());
            EXPECT_EQ(dialog->getRoot()->getOpacity(), 255);   // still in place
            EXPECT_TRUE(delegator.codes.empty());
            EXPECT_TRUE(openedUrls().empty());
            EXPECT_FALSE(bb::SettingsStore::getInstance()->getBoolForKey("DIFFUSE_HAS_RATE"));
            ASSERT_TRUE(driver().tapNode("cancel"));
            advance(0.6f);
            EXPECT_EQ(delegator.codes, std::vector<int>{cancelCode});
            EXPECT_EQ(dialogsOnLayer(), 0);
        }
    }
}

// The interstitial's pictures are not kept once it has closed (a soak of the battle would hold
// them until the battle is left).
TEST_F(DialogTest, AClosedInterstitialLeavesNoPictureCached) {
    ASSERT_NE(entry, nullptr);
    KAVODiffuseLayer* dialog = make("interstitial");
    ASSERT_NE(dialog, nullptr);
    layer->addChild(dialog);
    advance(0.6f);
    bb::TextureCache* textures = bb::TextureCache::getInstance();
    ASSERT_NE(textures->getTextureForKey("diffusex/interstitial_frame.png"), nullptr) << "shown: loaded";
    ASSERT_TRUE(driver().tapNode("cancel"));
    advance(0.6f);
    EXPECT_EQ(dialogsOnLayer(), 0);
    EXPECT_EQ(textures->getTextureForKey("diffusex/interstitial_frame.png"), nullptr);
}

// Asked for ahead (a round of a game that restarts in place asks at every start), the picture is
// held only until the dialog shows it: once the dialog has closed it goes as if never asked for.
TEST_F(DialogTest, AnInterstitialAskedForAheadStillLeavesNoPictureOnceClosed) {
    ASSERT_NE(entry, nullptr);
    bb::TextureCache* textures = bb::TextureCache::getInstance();
    const char* frame = "diffusex/interstitial_frame.png";
    KAVODiffuseInterstitial::prefetchPictures(entry);
    for (int i = 0; i < 300 && !textures->getTextureForKey(frame); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        advanceFrames(1);
    }
    ASSERT_NE(textures->getTextureForKey(frame), nullptr) << "asked ahead: up before the dialog";
    KAVODiffuseLayer* dialog = make("interstitial");
    ASSERT_NE(dialog, nullptr);
    layer->addChild(dialog);
    advance(0.6f);
    ASSERT_TRUE(driver().tapNode("cancel"));
    advance(0.6f);
    EXPECT_EQ(dialogsOnLayer(), 0);
    EXPECT_EQ(textures->getTextureForKey(frame), nullptr);
}

// A game start asks ahead for the pictures of the promotion its game over will bring up (the
// interstitial's frame, or the like prompt's sheet), and for nothing when that call shows none.
TEST_F(DialogTest, TheNextGameOversDialogIsDecodedAheadAndNothingElse) {
    ASSERT_NE(entry, nullptr);
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    bb::TextureCache* textures = bb::TextureCache::getInstance();
    const char* frame = "diffusex/interstitial_frame.png";
    const char* sheet = "diffusex/diffuse_ui.png";
    auto askedAhead = [&](const char* picture, int frames) {
        textures->removeAllTextures();
        diffuse->prefetchNextDiffuse(5);
        for (int i = 0; i < frames && !textures->getTextureForKey(picture); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            advanceFrames(1);
        }
        return textures->getTextureForKey(picture) != nullptr;
    };
    diffuse->diffuse(nullptr, layer, 5);   // past the run's first call, which only counts later ones
    const unsigned cursor = diffuse->getCursor();
    bb::SettingsStore::getInstance()->setIntegerForKey(KAVODiffuse::kCallTimesKey, 0);
    EXPECT_TRUE(askedAhead(sheet, 300)) << "the next call brings up the like prompt";
    EXPECT_FALSE(textures->getTextureForKey(frame)) << "and no interstitial";
    bb::SettingsStore::getInstance()->setIntegerForKey(KAVODiffuse::kCallTimesKey, 4);
    EXPECT_FALSE(askedAhead(sheet, 10)) << "the next call shows nothing";
    bb::SettingsStore::getInstance()->setIntegerForKey(KAVODiffuse::kCallTimesKey, 5);
    EXPECT_TRUE(askedAhead(frame, 300)) << "the next call shows the interstitial";
    EXPECT_EQ(diffuse->getCursor(), cursor) << "asking ahead hands out no entry";
}

// The like prompt leads to another prompt, not out of the game: no gate.
TEST_F(DialogTest, TheLikePromptHandsOverToTheRateOrAdvicePromptAndReportsNothing) {
    for (const char* button : {"confirm", "cancel"}) {
        SCOPED_TRACE(button);
        delegator.codes.clear();
        showAndTap("like", button);
        EXPECT_TRUE(delegator.codes.empty());
        ASSERT_EQ(layer->getChildren().size(), 1u);
        bb::Node* next = layer->getChildren().back();
        if (std::string(button) == "confirm")
            EXPECT_NE(dynamic_cast<KAVODiffuseRateConfirm*>(next), nullptr);
        else
            EXPECT_NE(dynamic_cast<KAVODiffuseAdviseConfirm*>(next), nullptr);
        EXPECT_FALSE(ParentalGate::isOpen());
        // The next prompt reports to the same delegator.
        advance(0.6f);
        ASSERT_TRUE(driver().tapNode("cancel"));
        advance(0.6f);
        EXPECT_EQ(delegator.codes, std::vector<int>{std::string(button) == "confirm" ? 401 : 501});
    }
}

TEST_F(DialogTest, TheRateAndAdvicePromptsRememberThatThePlayerRated) {
    bb::SettingsStore* store = bb::SettingsStore::getInstance();
    showAndTap("rate", "cancel");
    EXPECT_FALSE(store->getBoolForKey("DIFFUSE_HAS_RATE"));   // the like prompt will come back
    showAndTap("rate", "confirm");
    EXPECT_TRUE(store->getBoolForKey("DIFFUSE_HAS_RATE"));
    store->setBoolForKey("DIFFUSE_HAS_RATE", false);
    showAndTap("advise", "confirm");
    EXPECT_TRUE(store->getBoolForKey("DIFFUSE_HAS_RATE"));
}

TEST_F(DialogTest, ADoubleTappedConfirmOpensOneGateOneLinkAndReportsOnce) {
    KAVODiffuseLayer* dialog = make("interstitial");
    layer->addChild(dialog);
    advance(0.6f);
    ASSERT_TRUE(driver().tapNode("confirm"));
    const bb::Node* gate = driver().findNode(ParentalGate::kName);
    ASSERT_NE(gate, nullptr);
    dialog->onConfirmButtonTouched(nullptr);   // a second confirm while the gate is up asks nothing
    EXPECT_EQ(driver().findNode(ParentalGate::kName), gate);
    gate_test::answer(driver(), GateReader::Answer::Right);
    advance(0.1f);
    EXPECT_TRUE(dialog->isLeaving());
    driver().tapNode("confirm");
    driver().tapNode("cancel");
    advance(0.8f);
    EXPECT_FALSE(ParentalGate::isOpen());
    EXPECT_EQ(delegator.codes, std::vector<int>{202});
    EXPECT_EQ(openedUrls().size(), 1u);
}

// A dialog handed a pass (the thumb's interstitial) leaves at once; its cancel throws the pass
// away unused.
TEST_F(DialogTest, AnInterstitialGivenAPassOpensWithoutAskingAgain) {
    for (const char* button : {"confirm", "cancel"}) {
        SCOPED_TRACE(button);
        delegator.codes.clear();
        bb::HostBridge::clearCalls();
        GatePass pass = gate_test::answeredPass(driver());   // steps frames: before the dialog is made
        KAVODiffuseLayer* dialog = make("interstitial");
        dialog->setGatePass(std::move(pass));
        EXPECT_TRUE(dialog->hasGatePass());
        layer->addChild(dialog);
        advance(0.6f);
        ASSERT_TRUE(driver().tapNode(button));
        EXPECT_FALSE(ParentalGate::isOpen());
        advance(0.6f);
        const bool confirm = std::string(button) == "confirm";
        EXPECT_EQ(delegator.codes, std::vector<int>{confirm ? 202 : 201});
        EXPECT_EQ(openedUrls().size(), confirm ? 1u : 0u);
    }
}

TEST_F(DialogTest, TheDialogRisesInAndBlocksEveryTouchBehindIt) {
    bool behind = false;
    auto* button = bb::Button::create("diffusex/app_rocket_icon.png");
    button->setPosition(bb::Vec2(60, 60));
    button->addClickEventListener([&behind](bb::Ref*) { behind = true; });
    layer->addChild(button);
    KAVODiffuseLayer* dialog = make("about");
    layer->addChild(dialog);
    advanceFrames(1);
    EXPECT_EQ(dialog->getOpacity(), 120);
    bb::Node* root = dialog->getRoot();
    EXPECT_LT(root->getOpacity(), 40);
    EXPECT_NEAR(root->getPositionY(), -80, 10);   // starts 80 below its place
    advance(0.6f);
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_FLOAT_EQ(root->getPositionY(), 0);
    driver().tap(bb::Vec2(60, 60));
    EXPECT_FALSE(behind);
}

TEST_F(DialogTest, ChineseDevicesGetTheCnLayouts) {
    for (const char* language : {"zh", "en"}) {
        bb::setLanguageOverride(language);
        for (const char* kind : {"about", "interstitial", "like", "rate", "advise"}) {
            SCOPED_TRACE(testing::Message() << language << " " << kind);
            KAVODiffuseLayer* dialog = make(kind);
            ASSERT_NE(dialog, nullptr);
            const std::string& file = dialog->getLayoutFile();
            const bool chinese = file.size() > 7 && file.compare(file.size() - 7, 7, "_cn.csb") == 0;
            EXPECT_EQ(chinese, std::string(language) == "zh") << file;
            EXPECT_NE(dialog->getRoot(), nullptr);
        }
    }
}

TEST_F(DialogTest, ADialogWhoseLayoutIsMissingReportsItsFailureCode) {
    bb::FileUtils::getInstance()->setResourceRoot(tempDir());   // no diffusex/ here
    bb::LayoutLoader::purgeCache();
    const std::vector<std::pair<std::string, int>> cases = {
        {"about", 100}, {"interstitial", 200}, {"like", 300}, {"rate", 400}, {"advise", 500}};
    for (const auto& [kind, code] : cases) {
        SCOPED_TRACE(kind);
        delegator.codes.clear();
        EXPECT_EQ(make(kind), nullptr);
        EXPECT_EQ(delegator.codes, std::vector<int>{code});
    }
    // Without a delegator it only returns null.
    EXPECT_EQ(KAVODiffuseAboutUs::create(nullptr), nullptr);
    // And diffuse falls through: no like prompt, no interstitial, nothing shown.
    KAVODiffuse::getInstance()->diffuse(nullptr, layer, 5);
    EXPECT_FALSE(KAVODiffuse::getInstance()->diffuse(nullptr, layer, 5));
}

// The interstitial says "another app": its own striped frame over the picture, and an open
// button that is neither bigger nor livelier than the cross beside it.
TEST_F(DialogTest, TheInterstitialsCloseIsAsBigAsItsOpenAndNeitherBreathes) {
    ASSERT_NE(entry, nullptr);
    KAVODiffuseLayer* dialog = make("interstitial");
    layer->addChild(dialog);
    advance(2.0f);   // the rise and more than a whole "looping"
    bb::Node* root = dialog->getRoot();
    ASSERT_NE(root->getChildByName("promo_frame"), nullptr);
    bb::Node* open = root->getChildByName("confirm");
    bb::Node* close = root->getChildByName("cancel");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    for (int frame = 0; frame < 90; frame += 15) {
        const bb::Rect a = bb::TestDriver::worldBox(open), b = bb::TestDriver::worldBox(close);
        EXPECT_FLOAT_EQ(a.size.width, b.size.width);
        EXPECT_FLOAT_EQ(a.size.height, b.size.height);
        EXPECT_FLOAT_EQ(a.getMidY(), b.getMidY());
        EXPECT_GE(b.size.width, 88);
        EXPECT_FLOAT_EQ(open->getScale(), 1.0f);
        advanceFrames(15);
    }
}

TEST_F(DialogTest, TheInterstitialBodyIsScaledToTheScreen) {
    struct Case {
        float w, h, scale;
    };
    for (const Case& c : {Case{1280, 720, 1.36f}, Case{960, 540, 1.02f}, Case{640, 480, 1.0f},
                          Case{480, 320, 320.0f / 450.0f}, Case{1024, 768, 1.4506667f}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_NEAR(KAVODiffuseInterstitial::bodyScaleFor(bb::Size(c.w, c.h)), c.scale, 1e-4);
    }
    KAVODiffuseLayer* dialog = make("interstitial");
    EXPECT_NEAR(dialog->getRoot()->getScale(), 1.4506667f, 1e-4);
    // The promoted picture is in the root image view.
    EXPECT_FLOAT_EQ(dialog->getRoot()->getContentSize().width, 600);
}

}  // namespace
