#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace bb {

// Fades the node's own opacity (0-255) from what it is at the start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;   // no reverse: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    float from_ = 255.0f;
    float to_ = 255.0f;
};

class FadeIn : public FadeTo {   // to 255
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;   // a FadeOut
private:
    FadeIn() = default;
};

class FadeOut : public FadeTo {  // to 0
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;   // a FadeIn
private:
    FadeOut() = default;
};

// Blinks `times` times over the duration: each blink is hidden for the first half of its
// slice and shown for the second. The original visibility comes back when it ends.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool initWithDuration(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Blink() = default;
    int times_ = 1;
    bool originalVisible_ = true;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

private:
    DelayTime() = default;
};

}  // namespace bb
