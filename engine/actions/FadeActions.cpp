/*
 * Changes a node's opacity or visibility over time, or just lets time pass. The fades share
 * FadeTo::update, which blends from the opacity found at the start to a fixed end. Blink saves the
 * visibility at the start, switches it during updates and puts it back in stop().
 */
#include "engine/actions/FadeActions.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace bb {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return initAndAutorelease(new FadeTo(), &FadeTo::initWithDuration, duration, opacity);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

// to_ is a float only for the blending; it was set from a uint8_t, so the cast back is exact.
FadeTo* FadeTo::clone() const { return create(duration_, static_cast<uint8_t>(to_)); }

FadeTo* FadeTo::reverse() const {
    log("FadeTo::reverse: a fade to a value has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a fade late in a sequence begins from what earlier
    // steps left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float value = from_ + (to_ - from_) * t;
    // An eased t can leave [0, 1]: from 200 to 255 at t = 1.1 gives 260.5, held to 255. Converting
    // an out-of-range float to uint8_t would be undefined.
    value = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
    target_->setOpacity(static_cast<uint8_t>(value));
}

FadeIn* FadeIn::create(float duration) {
    return initAndAutorelease(new FadeIn(), &FadeTo::initWithDuration, duration, 255);
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// The reverse fades to 0, not to the opacity the node had before the FadeIn.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    return initAndAutorelease(new FadeOut(), &FadeTo::initWithDuration, duration, 0);
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

Blink* Blink::create(float duration, int times) {
    return initAndAutorelease(new Blink(), &Blink::initWithDuration, duration, times);
}

bool Blink::initWithDuration(float duration, int times) {
    // update() divides by times_, so zero must not get through.
    if (times < 1) {
        log("Blink: %d blinks; need at least one", times);
        return false;
    }
    ActionInterval::initWithDuration(duration);
    times_ = times;
    return true;
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    // Once the action is done the visibility is left for stop() to settle.
    if (!target_ || isDone()) return;
    float slice = 1.0f / static_cast<float>(times_);
    float within = std::fmod(t, slice);
    // With 4 blinks a slice is 0.25: t = 0.3 is 0.05 into its slice and hidden, t = 0.4 is 0.15 in
    // and shown.
    target_->setVisible(within > slice * 0.5f);
}

void Blink::stop() {
    // Restored before the base stop, while target_ is still at hand.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return initAndAutorelease(new DelayTime(), &ActionInterval::initWithDuration, duration);
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

}  // namespace bb
