#pragma once

#include "engine/actions/ActionInterval.h"

namespace bb {

class Animation;
class Sprite;
class SpriteFrame;
class Texture2D;

// Plays an Animation on a Sprite: lasts delay x frames x loops seconds; frame i of n is shown
// from i/n to (i+1)/n of each loop, and the last frame is showing when the action ends (unless
// the animation restores the original frame). On a target that is not a Sprite it does nothing.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);  // null or frameless animation -> null + log line
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_; }
    int getCurrentFrameIndex() const { return shownIndex_; }  // -1 before the first frame

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animate* reverse() const override;  // the frames in the opposite order

    ~Animate() override;

protected:
    Animate() = default;

private:
    Animation* animation_ = nullptr;     // retained
    Sprite* sprite_ = nullptr;           // the target when it is a sprite
    SpriteFrame* originalFrame_ = nullptr;  // retained, for restoreOriginalFrame
    int shownIndex_ = -1;
};

}  // namespace bb
