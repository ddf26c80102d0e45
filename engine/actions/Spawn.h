#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace bb {

// Runs actions at the same time; lasts as long as the longest. Each action gets its own
// progress; a shorter one completes when the group's time passes its end, the longest ones
// when the group completes. Eased progress outside [0, 1] reaches the longest ones unchanged.
class Spawn : public ActionInterval {
public:
    // create(a, b, c) or create(a, b, c, nullptr).
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);   // null when empty
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void complete() override;
    void stop() override;

private:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void finishChild(size_t i);   // its last update and stop

    std::vector<FiniteTimeAction*> actions_;   // retained
    std::vector<char> finished_;               // per action: got its final update
};

}  // namespace bb
