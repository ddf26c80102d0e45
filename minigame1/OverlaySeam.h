#pragma once
// TEMPORARY (branch only, replaced by the shared overlays before landing).
#include <string>

namespace bb {
class Node;
}

class KAVODelegator {
public:
    virtual ~KAVODelegator() = default;
    virtual void callback(int tag, int action) = 0;
};

namespace overlay_seam {
bb::Node* createPause(KAVODelegator* delegator);
bb::Node* createCountDown(KAVODelegator* delegator);
bb::Node* createGameOver(KAVODelegator* delegator, int score, const std::string& leaderboardId);
std::string battleLeaderboardId();
}  // namespace overlay_seam
