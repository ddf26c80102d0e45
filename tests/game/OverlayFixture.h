#pragma once

#include <string>
#include <vector>

#include "tests/game/GameFixture.h"

// What the overlay tests share: the first mini-game chosen, the game info made afresh for
// each test, and every log line kept so a test can look for what was reported.
class OverlayFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    int logLinesWith(const std::string& part) const;

    std::vector<std::string> m_log;
};
