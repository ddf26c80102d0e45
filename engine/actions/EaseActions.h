#pragma once

#include "engine/actions/ActionInterval.h"

namespace bb {

// Wraps an interval action and bends its time with an easing curve (engine/actions/Easing.h).
// Eases compose: an eased action can be wrapped in another ease.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;   // the inner action gets ease(t), which may leave [0, 1]
    void complete() override;        // every curve ends at 1: the inner action completes
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;   // retained
};

#define BB_DECLARE_EASE(Name)                                        \
    class Name : public ActionEase {                                 \
    public:                                                          \
        static Name* create(ActionInterval* action);                 \
        Name* clone() const override;                                \
        ActionEase* reverse() const override;                        \
                                                                     \
    protected:                                                       \
        float ease(float t) const override;                          \
                                                                     \
    private:                                                         \
        Name() = default;                                            \
    };

BB_DECLARE_EASE(EaseSineIn)
BB_DECLARE_EASE(EaseSineOut)
BB_DECLARE_EASE(EaseSineInOut)
BB_DECLARE_EASE(EaseBackIn)      // overshoot 1.70158
BB_DECLARE_EASE(EaseBackOut)
BB_DECLARE_EASE(EaseBackInOut)
BB_DECLARE_EASE(EaseCubicIn)
BB_DECLARE_EASE(EaseCubicOut)
BB_DECLARE_EASE(EaseCubicInOut)

#undef BB_DECLARE_EASE

}  // namespace bb
