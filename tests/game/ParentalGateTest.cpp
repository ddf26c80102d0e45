// The parental gate itself: where it stands, what it blocks, what each answer hands back, that
// it fails closed, and that autoplay answers it only from what it shows.
#include <optional>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ParentalGate.h"
#include "tests/game/GameFixture.h"
#include "tests/game/GateHelpers.h"

namespace {

using Answer = GateReader::Answer;

class ParentalGateTest : public GameFixture {
protected:
    bb::Layer* layer = nullptr;
    std::optional<GatePass> pass;
    int refusals = 0;

    void SetUp() override {
        GameFixture::SetUp();
        layer = bb::Layer::create();
        driver().runNode(layer);
        advanceFrames(1);
    }
    ParentalGate* ask(bb::Node* owner = nullptr) {
        return ParentalGate::ask(
            owner ? owner : layer, [this](GatePass given) { pass = std::move(given); }, [this] { ++refusals; });
    }
};

TEST_F(ParentalGateTest, TheGateStandsOverEverythingOnTheRunningScene) {
    auto* cover = bb::Layer::create();
    runningScene()->addChild(cover, 9999);   // a dialog as high as any of the game's
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getParent(), runningScene());
    EXPECT_EQ(gate->getLocalZOrder(), ParentalGate::kZOrder);
    EXPECT_EQ(runningScene()->getChildren().back(), gate);
    EXPECT_EQ(gate->getName(), ParentalGate::kName);
    EXPECT_TRUE(ParentalGate::isOpen());
    EXPECT_EQ(gate->getOpacity(), DialogLayer::kVeilOpacity);
}

TEST_F(ParentalGateTest, ItBlocksEveryTouchBehindIt) {
    bool behind = false;
    auto* button = bb::Button::create("button_pause.png");
    button->setPosition(bb::Vec2(60, 60));
    button->addClickEventListener([&behind](bb::Ref*) { behind = true; });
    layer->addChild(button);
    ask();
    advance(0.5f);
    driver().tap(bb::Vec2(60, 60));
    EXPECT_FALSE(behind);
    EXPECT_TRUE(ParentalGate::isOpen());   // a touch off its keys decides nothing
}

// Wordless: the question and the keys hold digits and signs only, one key the product; every
// key and the cross are at least the 88 x 88 of a touch target.
TEST_F(ParentalGateTest, ItAsksAWordlessMultiplicationWithFourBigKeys) {
    ask();
    advance(0.5f);
    GateReader::Reading reading;
    std::string problem;
    ASSERT_TRUE(GateReader::read(driver(), reading, problem)) << problem;
    const std::string question = driver().findNode(ParentalGate::kQuestionName) ?
        dynamic_cast<bb::Text*>(driver().findNode(ParentalGate::kQuestionName))->getString() : "";
    EXPECT_EQ(question, std::to_string(reading.left) + " \u00D7 " + std::to_string(reading.right) + " = ?");
    ASSERT_EQ(reading.keys.size(), 4u);
    int right = 0;
    for (const auto& [key, number] : reading.keys) {
        right += number == reading.left * reading.right;
        const bb::Rect box = bb::TestDriver::worldBox(key);
        EXPECT_GE(box.size.width, 88);
        EXPECT_GE(box.size.height, 88);
    }
    EXPECT_EQ(right, 1);
    EXPECT_GE(bb::TestDriver::worldBox(reading.close).size.width, 88);
}

TEST_F(ParentalGateTest, EachAnswerFliesOutAndThenTellsTheAsker) {
    const struct {
        Answer answer;
        bool passed;
    } cases[] = {{Answer::Wrong, false}, {Answer::Close, false}, {Answer::Right, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed ? "right" : "refused");
        pass.reset();
        refusals = 0;
        ask();
        advance(0.5f);
        std::string problem;
        ASSERT_TRUE(GateReader::answer(driver(), c.answer, problem)) << problem;
        advanceFrames(2);
        EXPECT_FALSE(pass.has_value()) << "told only after the flight out";
        EXPECT_EQ(refusals, 0);
        advance(0.4f);
        EXPECT_FALSE(ParentalGate::isOpen());
        EXPECT_EQ(pass.has_value(), c.passed);
        if (pass) {
            EXPECT_TRUE(pass->isValid());
        }
        EXPECT_EQ(refusals, c.passed ? 0 : 1);
    }
}

TEST_F(ParentalGateTest, ASecondKeyDuringTheFlightOutChangesNothing) {
    ask();
    advance(0.5f);
    GateReader::Reading reading;
    std::string problem;
    ASSERT_TRUE(GateReader::read(driver(), reading, problem)) << problem;
    ASSERT_TRUE(GateReader::answer(driver(), Answer::Wrong, problem)) << problem;
    for (const auto& [key, number] : reading.keys)
        if (number == reading.left * reading.right) driver().tapNode(key, 0);
    advance(0.5f);
    EXPECT_FALSE(pass.has_value());
    EXPECT_EQ(refusals, 1);
}

TEST_F(ParentalGateTest, OneGateAtATimeAndNoneForNobody) {
    ASSERT_NE(ask(), nullptr);
    EXPECT_EQ(ask(), nullptr);   // another is open: refused at once
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(ParentalGate::ask(nullptr, [this](GatePass given) { pass = std::move(given); }), nullptr);
    EXPECT_FALSE(pass.has_value());
}

// The asker gone before the answer (its scene left, or it was removed): nobody hears.
TEST_F(ParentalGateTest, AnAskerThatLeftTheStageHearsNothing) {
    auto* owner = bb::Layer::create();
    layer->addChild(owner);
    ask(owner);
    advance(0.5f);
    owner->removeFromParent();
    gate_test::answer(driver(), Answer::Right);
    EXPECT_FALSE(pass.has_value());
    EXPECT_EQ(refusals, 0);
    EXPECT_FALSE(ParentalGate::isOpen());
}

// Without its layout the gate could neither be answered nor closed: it is not shown, and the
// way out it guards stays shut.
TEST_F(ParentalGateTest, WithoutItsLayoutTheGateFailsClosed) {
    bb::FileUtils::getInstance()->setResourceRoot(tempDir());
    bb::LayoutLoader::purgeCache();
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(pass.has_value());
    EXPECT_FALSE(ParentalGate::isOpen());
    EXPECT_EQ(runningScene()->getChildByName(ParentalGate::kName), nullptr);
}

// Autoplay never opens a way out, but a gate a script opened is answered as a grown-up would:
// from the question on screen, with the same finger as every other touch.
TEST_F(ParentalGateTest, AutoplayAnswersAGateFromItsQuestion) {
    ask();
    AutoPlayer player(driver());
    for (int frame = 0; frame < 120 && !pass; ++frame) player.playFrame();
    ASSERT_TRUE(pass.has_value());
    EXPECT_TRUE(pass->isValid());
    EXPECT_EQ(refusals, 0);
}

}  // namespace
