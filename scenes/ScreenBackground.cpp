#include "scenes/ScreenBackground.h"

#include "engine/scene/Sprite.h"

const char* const ScreenBackground::kImage = "background.jpg";

bb::Sprite* ScreenBackground::addTo(bb::Node* screen) {
    bb::Sprite* background = bb::Sprite::create(kImage);
    if (!background) return nullptr;
    background->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    background->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    screen->addChild(background);
    return background;
}
