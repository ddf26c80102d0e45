#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include "app/RunnerScript.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "tests/CallerMistakes.h"

// A game that makes a caller mistake while a script plays fails the script at that command,
// as it would fail a unit test; a clean run passes.
TEST(HeadlessRunner, ACallerMistakeDuringACommandFailsTheRunThere) {
    for (bool mistaken : {false, true}) {
        bb::TestDriver setup;   // the Director with a virtual clock and a frame-sized view
        bb::Scene* scene = setup.runScene(bb::Scene::create());
        bb::Node* child = bb::Node::create();
        scene->addChild(child);
        if (mistaken) scene->scheduleOnce([scene, child](float) { child->addChild(scene); }, 0.5f, "oops");

        RunnerScript script;
        std::string error;
        ASSERT_TRUE(RunnerScript::parse("wait 0.25\nwait 0.5\nwait 0.5\n", script, error)) << error;
        HeadlessRunner runner(bb::Director::getInstance(), nullptr);
        ExpectCallerMistakes expect(mistaken ? 1 : 0);
        EXPECT_EQ(runner.run(script, error), !mistaken);
        if (mistaken) {
            EXPECT_EQ(error.rfind("line 2 (wait 0.5): caller mistake: Node::addChild", 0), 0u) << error;
        }
    }
}
