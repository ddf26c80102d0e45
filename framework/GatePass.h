#pragma once

#include <utility>

class ParentalGate;

// The permission to open one link out of the game, which only the parental gate hands out,
// and only for its right answer (framework/ParentalGate.h). Every call that leaves the game
// (KAVOManager::openURL, gotoComment, gotoDevelopmentWebAndroid, and KAVODiffuse::openURL and
// more() over them) takes a pass by value and spends it. So no way out compiles without a
// pass, and a pass opens one link: it cannot be copied, moving it leaves the old one empty, and
// spending an empty pass opens nothing (a caller mistake, see bb::logMistake).
//
// We chose a type over a flag ("the gate was passed a moment ago") because a flag can be left
// set by one way out and used by another; a pass travels with the one action it was given for
// (the thumb hands its pass to the interstitial it opens, the portal keeps it over its burst).
class GatePass {
public:
    GatePass(GatePass&& other) noexcept : m_valid(std::exchange(other.m_valid, false)) {}
    GatePass& operator=(GatePass&& other) noexcept {
        if (this != &other) m_valid = std::exchange(other.m_valid, false);
        return *this;
    }
    GatePass(const GatePass&) = delete;
    GatePass& operator=(const GatePass&) = delete;

    // An empty pass: what a dialog hands on when it was never given one. It opens nothing.
    static GatePass none() { return GatePass(false); }

    bool isValid() const { return m_valid; }
    // True once for a pass the gate gave; the pass is empty afterwards.
    bool spend() { return std::exchange(m_valid, false); }

private:
    friend class ParentalGate;
    explicit GatePass(bool valid) : m_valid(valid) {}

    bool m_valid;
};
