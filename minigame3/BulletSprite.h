#pragma once

#include "engine/core/RefVector.h"
#include "engine/scene/Layer.h"

namespace bb {
class Animation;
class Sprite;
class SpriteBatchNode;
}  // namespace bb

namespace PG {

// The plane's gun (a layer, despite the name): five bullets a second from the plane's nose,
// each flying to the edge of the window in 2.0 s, all drawn through one batch node.
class BulletSprite : public bb::Layer {
public:
    static constexpr float kFireInterval = 0.2f;   // seconds between bullets
    static constexpr float kFlightTime = 2.0f;     // seconds from the nose to the edge
    static constexpr float kScale = 0.4f;
    static constexpr float kNoseGap = 20.0f;       // design units between the plane and a new bullet
    static constexpr int kBatchCapacity = 29;
    static const char* const kAnimationName;       // "bulletAnim" in the animation cache

    static BulletSprite* create();
    bool init() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;   // the shots in flight go

    void ShootBullet(float dt);
    void removeBullet(bb::Node* bullet);           // null is ignored
    bb::Animation* f_createAnimate();

    const bb::RefVector<bb::Sprite>& getBullets() const { return m_bullets; }   // in firing order
    bb::SpriteBatchNode* getBatch() const { return m_batch; }

protected:
    BulletSprite() = default;

private:
    bb::RefVector<bb::Sprite> m_bullets;
    bb::SpriteBatchNode* m_batch = nullptr;   // child
};

}  // namespace PG
