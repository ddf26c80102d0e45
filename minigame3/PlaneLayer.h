#pragma once

#include "engine/scene/Layer.h"

namespace PG {

// The player's plane, dragged by a finger that starts on it. Also loads the game's three
// sprite sheets (bullets, explosions, enemies) before anything else needs them.
class PlaneLayer : public bb::Layer {
public:
    static constexpr int kPlaneTag = 1;   // the plane sprite, found with getChildByTag
    // The plane layer made last (not retained); the bullets find the plane through it.
    static PlaneLayer* sharedPlane;

    static PlaneLayer* create();
    bool init() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;   // the plane keeps its share of the screen
    void f_createSprite();
    static void loadSheets();   // the bullet, effect and enemy sheets the file names, each once

    // The layer's touch hooks, heard through a listener on the plane sprite rather than the
    // layer (listenToTouches), so that the plane is the listener's target in the draw order.
    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;
    void onTouchMoved(bb::Touch* touch, bb::Event* event) override;

protected:
    PlaneLayer() = default;
    ~PlaneLayer() override;

private:
    bool m_slid = false;   // the plane has been slid in this game (the hint's move)
};

}  // namespace PG
