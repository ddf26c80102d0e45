/*
 * Gives each test a fresh GameInfo and a log it can search. The base class is set up first and
 * torn down last, around everything done here.
 */
#include "tests/game/OverlayFixture.h"

#include "engine/core/Log.h"
#include "overlays/GameInfo.h"
#include "scenes/SelectGameScene.h"

void OverlayFixture::SetUp() {
    GameFixture::SetUp();
    SelectGameScene::s_selectGameIndex = 1;
    GameInfo::destroyInstance();
    bb::setLogSink([this](const std::string& line) { m_log.push_back(line); });
}

void OverlayFixture::TearDown() {
    // The sink holds this fixture's pointer, so it must not outlive the test.
    bb::setLogSink(nullptr);
    GameInfo::destroyInstance();
    SelectGameScene::s_selectGameIndex = 0;
    GameFixture::TearDown();
}

int OverlayFixture::logLinesWith(const std::string& part) const {
    int n = 0;
    // Adds 0 or 1, so a line holding the part twice counts once.
    for (const std::string& line : m_log) n += line.find(part) != std::string::npos;
    return n;
}
