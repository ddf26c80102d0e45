#pragma once

#include "engine/scene/Layer.h"

namespace bb {
class Event;
class Touch;
}  // namespace bb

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
    void f_createSprite();

    bool onTouchBegan(bb::Touch* touch, bb::Event* event);
    void onTouchMoved(bb::Touch* touch, bb::Event* event);

protected:
    PlaneLayer() = default;
    ~PlaneLayer() override;
};

}  // namespace PG
