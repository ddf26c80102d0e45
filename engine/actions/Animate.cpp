/*
 * Plays an Animation on a sprite by turning the action's progress into a frame index. Starting the
 * action finds the sprite and, if the animation asks for it, keeps the frame shown before;
 * update() swaps frames and stop() puts the kept one back.
 */
#include "engine/actions/Animate.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/resources/SpriteFrame.h"

#include <algorithm>
#include <vector>

namespace bb {

Animate* Animate::create(Animation* animation) {
    return initAndAutorelease(new Animate(), &Animate::initWithAnimation, animation);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        log("Animate: no animation or an animation without frames");
        return false;
    }
    assignRetained(animation_, animation);
    // The action's length covers all loops: an animation of 0.5 s with 3 loops runs for 1.5 s.
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (originalFrame_) originalFrame_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On a target that is not a Sprite this is null; the action still runs its time but shows
    // nothing.
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update always sets one.
    shownIndex_ = -1;
    SpriteFrame* original = nullptr;
    if (sprite_ && animation_->getRestoreOriginalFrame()) {
        original = sprite_->getSpriteFrame();
        // A sprite set from a texture has no frame yet: remember what it shows as one.
        if (!original && sprite_->getTexture()) original = SpriteFrame::create(sprite_->getTexture(), sprite_->getTextureRect());
    }
    assignRetained(originalFrame_, original);
}

void Animate::update(float t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    const int count = static_cast<int>(frames.size());
    const unsigned loops = animation_->getLoops();
    // Position within the current loop, in frames; t = 1 lands on the last frame of the last loop.
    float progress = std::clamp(t, 0.f, 1.f) * static_cast<float>(loops);
    // Example with 4 frames and 2 loops: t = 0.6 gives 1.2, so loop 1, remainder 0.2, frame 0. At
    // t = 1 the value 2.0 is held to loop 1, remainder 1, and index 4 is held to 3.
    const unsigned loop = std::min(static_cast<unsigned>(progress), loops - 1);
    progress -= static_cast<float>(loop);
    const int index = std::min(static_cast<int>(progress * static_cast<float>(count)), count - 1);
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite_->setSpriteFrame(frames.at(index));
}

// Runs when the action finishes; one removed early gets no stop(), so the sprite keeps the frame
// it was showing.
void Animate::stop() {
    if (sprite_ && originalFrame_ && animation_->getRestoreOriginalFrame()) sprite_->setSpriteFrame(originalFrame_);
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->getFrames().begin(), animation_->getFrames().end());
    std::reverse(frames.begin(), frames.end());
    Animation* reversed = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    // The restore flag is not among the creation arguments, so it has to be carried over
    // separately.
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace bb
