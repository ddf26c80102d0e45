#pragma once

// How an overlay (pause, count-down, game over) or a touch widget tells the layer that shows
// it what the player chose. The layer passes itself; overlays and widgets never own it.
//
// `tag` is the sender's node tag (the overlays' tags are below); `action` is the choice:
// PauseLayerTags, GameOverLayerTags, or -1 for "finished" (the count-down, a widget).
class KAVODelegator {
public:
    virtual ~KAVODelegator() = default;
    virtual void callback(int tag, int action) = 0;
};

// The node tags a mini-game gives its overlays, which they send back as `tag`.
enum KAVOOverlayTag {
    kTagPauseRequest = 100,   // carried by no overlay: "pause yourself"
    kTagPauseLayer = 101,
    kTagCountingLayer = 102,
    kTagGameOverLayer = 103,
};

// The action a finished count-down or a released widget sends.
constexpr int kActionFinished = -1;
