// Every way out of the game, as one table, behind the parental gate: each is brought on screen
// through the game's own buttons, tapped, and the gate it asks is answered from what it shows
// (app/GateReader.h) with a wrong key, the cross or the right key. host.log (the desktop host's
// record of every host call) must then hold no link after a refusal and exactly the way's one
// link after the right key. tests/gate/ways_out.txt plays the same table through the headless
// runner.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "framework/AppConfig.h"
#include "framework/KAVOPortal.h"
#include "framework/ParentalGate.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/diffuse/KAVODiffuseAdviseConfirm.h"
#include "framework/diffuse/KAVODiffuseData.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"
#include "framework/diffuse/KAVODiffuseRateConfirm.h"
#include "framework/diffuse/KAVODiffuseThumb.h"
#include "scenes/CommentLayer.h"
#include "scenes/HomeScene.h"
#include "tests/game/GameFixture.h"
#include "tests/game/GateHelpers.h"
#include "tests/game/TestMiniGame.h"

namespace {

using Answer = GateReader::Answer;

class WaysOut;

struct Way {
    const char* name;
    // Brings the way out on screen and taps it: afterwards a gate must be up.
    std::function<void(WaysOut&)> reachGate;
    // What follows a right answer before the link opens (the thumb's interstitial confirm).
    std::function<void(WaysOut&)> afterRight;
    std::string link;   // as host.log has it: the method and its argument
    // Stored by the right answer only (the rating flags), checked both ways.
    const char* flag;
};

class WaysOut : public GameFixture, public ::testing::WithParamInterface<std::tuple<Way, Answer>> {
public:
    // For the table's steps.
    using GameFixture::advance;
    using GameFixture::advanceFrames;
    using GameFixture::driver;
    using GameFixture::runScene;
    using GameFixture::tapNode;

    void SetUp() override {
        GameFixture::SetUp();
        saved_ = AppConfig::current();
        AppConfig::current().makerWebUrl = "https://maker.example.invalid/";
        AppConfig::current().makerSocialUrl = "https://social.example.invalid/us";
        AppConfig::current().storePageUrl = "https://store.example.invalid/boltbrawl";
    }
    void TearDown() override {
        AppConfig::current() = saved_;
        GameFixture::TearDown();
    }

    void home() {
        runScene(HomeScene::createScene());
        advance(2.0f);
    }
    // A bare layer on its own scene, for the dialogs and widgets made directly.
    bb::Layer* stage() {
        bb::Layer* layer = bb::Layer::create();
        driver().runNode(layer);
        advanceFrames(1);
        return layer;
    }
    void tap(const char* name) {
        ASSERT_TRUE(driver().tapNode(name)) << name;
    }
    // `make` runs after the stage is up: a dialog made before a frame is stepped would be
    // released with that frame's pool.
    void showAndTapConfirm(const std::function<bb::Node*()>& make) {
        stage()->addChild(make());
        advance(0.6f);
        tap("confirm");
    }

private:
    AppConfig saved_;
};

const std::vector<Way>& ways() {
    static const std::vector<Way> table = {
        {"home_rate",
         [](WaysOut& t) {
             t.home();
             t.tap("button_rate");
             t.advance(0.4f);
             t.tap("comment_btn");
         },
         nullptr, "gotoComment", "IS_COMMENT"},
        {"home_more_games",
         [](WaysOut& t) {
             t.home();
             t.tap("button_more_game");
             t.advance(0.4f);
             t.tap("moregame_btn");
         },
         nullptr, "gotoOtherGame https://maker.example.invalid/", nullptr},
        {"game_over_more_games",
         [](WaysOut& t) {
             TestMiniGame* game = nullptr;
             t.runScene(TestMiniGame::createScene(&game));
             game->endGame(5, "board");
             t.advance(0.5f);
             t.tap("moregame_btn");
         },
         nullptr, "gotoOtherGame https://maker.example.invalid/", nullptr},
        {"about_us",
         [](WaysOut& t) {
             bb::SettingsStore::getInstance()->setBoolForKey(KAVODiffuse::kLaunchTimeKey, true);
             KAVODiffuse::getInstance()->init();   // a later run: the home scene opens with about-us
             t.home();
             t.tap("confirm");
         },
         nullptr, "gotoOtherGame https://social.example.invalid/us", nullptr},
        {"rate_prompt",
         [](WaysOut& t) {
             bb::Layer* layer = t.stage();
             layer->addChild(KAVODiffuseLikeConfirm::create(nullptr, layer));
             t.advance(0.6f);
             t.tap("confirm");   // the like prompt leaves nothing: no gate yet
             EXPECT_FALSE(ParentalGate::isOpen());
             t.advance(1.2f);
             t.tap("confirm");
         },
         nullptr, "gotoOtherGame https://store.example.invalid/boltbrawl", "DIFFUSE_HAS_RATE"},
        {"advise_prompt", [](WaysOut& t) { t.showAndTapConfirm([] { return KAVODiffuseAdviseConfirm::create(nullptr); }); },
         nullptr,
         "gotoOtherGame https://store.example.invalid/boltbrawl", "DIFFUSE_HAS_RATE"},
        {"interstitial",
         [](WaysOut& t) {
             KAVODiffuseData* entry = KAVODiffuse::getInstance()->getDiffuseData();   // Bubble Bakery
             ASSERT_NE(entry, nullptr);
             t.showAndTapConfirm([entry] { return KAVODiffuseInterstitial::create(nullptr, entry); });
         },
         nullptr, "gotoOtherGame https://store.tinkertop.invalid/apps/bubble-bakery", nullptr},
        {"thumb",
         [](WaysOut& t) {
             t.home();   // its thumb shows the first ready app, Bubble Bakery
             t.tap(KAVODiffuseThumb::kName);
         },
         [](WaysOut& t) {
             t.advance(0.6f);
             t.tap("confirm");   // the interstitial the gate let open asks nothing more
             EXPECT_FALSE(ParentalGate::isOpen());
         },
         "gotoOtherGame https://store.tinkertop.invalid/apps/bubble-bakery", nullptr},
        {"portal",
         [](WaysOut& t) {
             bb::Layer* layer = t.stage();
             KAVOPortal* portal = KAVOPortal::create("button_pause.png");
             portal->setPosition(bb::Vec2(300, 300));
             layer->addChild(portal);
             t.advanceFrames(1);
             t.tapNode(portal);
         },
         [](WaysOut& t) { t.advance(0.6f); },   // the burst
         "gotoDevelopmentWeb", nullptr},
    };
    return table;
}

TEST_P(WaysOut, OpensNothingWithoutTheGatesRightAnswerAndExactlyOneLinkWithIt) {
    const auto& [way, answer] = GetParam();
    way.reachGate(*this);
    ASSERT_TRUE(ParentalGate::isOpen()) << way.name << " asked no parental gate";
    EXPECT_TRUE(gate_test::linksInHostLog().empty()) << "a link before the gate was answered";
    gate_test::answer(driver(), answer);
    if (answer == Answer::Right && way.afterRight) way.afterRight(*this);
    advance(1.5f);
    EXPECT_FALSE(ParentalGate::isOpen());
    const std::vector<std::string> expected =
        answer == Answer::Right ? std::vector<std::string>{way.link} : std::vector<std::string>{};
    EXPECT_EQ(gate_test::linksInHostLog(), expected);
    if (way.flag) {
        EXPECT_EQ(bb::SettingsStore::getInstance()->getBoolForKey(way.flag, false), answer == Answer::Right);
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Way, Answer>>& info) {
    const Answer answer = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) +
           (answer == Answer::Right ? "_right" : answer == Answer::Wrong ? "_wrong" : "_close");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, WaysOut,
                         ::testing::Combine(::testing::ValuesIn(ways()),
                                            ::testing::Values(Answer::Wrong, Answer::Close, Answer::Right)),
                         caseName);

// The questions the gate asks: the numbers on the keys are all different and exactly one is
// the product of the two factors shown, so which key is right is decided by what the screen
// shows; and the right key stands in every place as often as chance gives.
TEST(ParentalGateQuestion, EveryQuestionHasOneRightKeyAmongFourDifferentNumbers) {
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        const ParentalGate::Question q = ParentalGate::makeQuestion(seed);
        ASSERT_GE(q.left, ParentalGate::kLowestFactor);
        ASSERT_LE(q.left, ParentalGate::kHighestFactor);
        ASSERT_GE(q.right, ParentalGate::kLowestFactor);
        ASSERT_LE(q.right, ParentalGate::kHighestFactor);
        int right = 0;
        for (size_t i = 0; i < q.keys.size(); ++i) {
            right += q.keys[i] == q.product();
            ASSERT_GE(q.keys[i], 1);
            ASSERT_LE(q.keys[i], 99);
            for (size_t j = 0; j < i; ++j) ASSERT_NE(q.keys[i], q.keys[j]) << seed;
        }
        ASSERT_EQ(right, 1) << seed;
    }
    // Every key place holds the right answer for some question.
    std::vector<int> rightAt(ParentalGate::kKeyCount, 0);
    for (uint32_t seed = 0; seed < 400; ++seed) {
        const ParentalGate::Question q = ParentalGate::makeQuestion(seed);
        for (size_t i = 0; i < q.keys.size(); ++i) rightAt[i] += q.keys[i] == q.product();
    }
    for (int count : rightAt) EXPECT_GT(count, 50);
}

}  // namespace
