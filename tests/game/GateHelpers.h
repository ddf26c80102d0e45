#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GateReader.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/resources/FileUtils.h"
#include "framework/GatePass.h"
#include "framework/ParentalGate.h"

// What the game tests share about the parental gate. Nothing here knows the answer: a test
// gets through the gate only by reading it from the scene, as a grown-up does
// (app/GateReader.h).
namespace gate_test {

// Frames a gate needs to settle (its 0.3 s flight in) and to fly out again before it answers.
constexpr int kSettleFrames = 20;
constexpr int kFlyOutFrames = 20;

// Answers the gate on screen and lets it fly out; fails the test when no gate can be read.
inline void answer(bb::TestDriver& driver, GateReader::Answer answer) {
    driver.stepFrames(kSettleFrames);
    std::string problem;
    ASSERT_TRUE(GateReader::answer(driver, answer, problem)) << problem;
    driver.stepFrames(kFlyOutFrames);
}

// A pass got the way the game gets one: a gate asked on the running scene (a fresh one when
// none runs) and answered right from its question.
inline GatePass answeredPass(bb::TestDriver& driver) {
    bb::Scene* scene = bb::Director::getInstance()->getRunningScene();
    if (!scene) {
        scene = driver.runNode(bb::Layer::create());
        driver.stepFrames(1);
    }
    std::optional<GatePass> got;
    ParentalGate::ask(scene, [&got](GatePass pass) { got = std::move(pass); });
    answer(driver, GateReader::Answer::Right);
    return got ? std::move(*got) : GatePass::none();
}

// The links the host was asked to open, one line of host.log each: the method and its
// argument ("gotoOtherGame https://...", "gotoComment", "gotoDevelopmentWeb").
inline std::vector<std::string> linksInHostLog() {
    std::vector<std::string> links;
    std::ifstream log(bb::FileUtils::getInstance()->getWritablePath() + "host.log");
    for (std::string line; std::getline(log, line);) {
        for (const char* method : {"gotoOtherGame", "gotoComment", "gotoDevelopmentWeb"}) {
            if (line.find(std::string("\"method\": \"") + method + "\"") == std::string::npos) continue;
            std::string link = method;
            const size_t args = line.find("\"args\": [\"");
            if (args != std::string::npos) {
                const size_t from = args + 10;
                link += " " + line.substr(from, line.find('"', from) - from);
            }
            links.push_back(link);
        }
    }
    return links;
}

}  // namespace gate_test
