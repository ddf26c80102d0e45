#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace bb {

// Runs actions one after another; lasts the sum of their durations. Instant actions at the
// same moment all run in the same frame, in order (a RemoveSelf followed by a CallFunc still
// calls the function). Null entries are skipped, so create(a, b, nullptr) works too.
class Sequence : public ActionInterval {
public:
    // create(a, b, c) or create(a, b, c, nullptr).
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);   // null when empty
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;   // reversed children, last first
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void complete() override;
    void stop() override;
    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void finishCurrent();   // the running child's last update and stop; the next one is due

    struct Step {
        FiniteTimeAction* action;   // retained
        float start;                // seconds from the start of the sequence
    };
    std::vector<Step> steps_;
    std::vector<FiniteTimeAction*> actions_;   // the same actions, for getActions()
    size_t current_ = 0;                       // the action running now (or next to start)
    bool currentStarted_ = false;
};

}  // namespace bb
