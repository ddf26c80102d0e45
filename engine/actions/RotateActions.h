#pragma once

#include "engine/actions/ActionInterval.h"

namespace bb {

// Rotates by an angle in degrees (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy() = default;
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

// Rotates to an angle the short way round (at most 180 degrees).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;   // no reverse: null
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;
    float end_ = 0.0f;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

}  // namespace bb
