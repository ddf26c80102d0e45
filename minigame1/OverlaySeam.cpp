// TEMPORARY (branch only, replaced by the shared overlays before landing).
#include "minigame1/OverlaySeam.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace overlay_seam {
bb::Node* createPause(KAVODelegator*) { return bb::LayerColor::create(bb::Color4B(0, 0, 0, 180)); }
bb::Node* createCountDown(KAVODelegator*) { return bb::Node::create(); }
bb::Node* createGameOver(KAVODelegator*, int, const std::string&) { return bb::LayerColor::create(bb::Color4B(0, 0, 0, 180)); }
std::string battleLeaderboardId() { return "battle"; }
}  // namespace overlay_seam
