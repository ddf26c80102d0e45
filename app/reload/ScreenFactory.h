#pragma once

#include <string>

namespace bb {
class Scene;
}

// Makes the running screen again, as the game made it, from the files as they are now: the
// live reload shows an edit this way. What the player keeps lives in the settings store and
// in the game's statics (the model chosen, the game selected), which a new screen reads as
// the old one did; a promotion visit is not counted again.
class ScreenFactory {
public:
    // A new scene of the same screen, or null when it cannot be made (`name` then empty for a
    // screen this does not know). `name` says which screen it was, for the log.
    static bb::Scene* remake(const bb::Scene* running, std::string& name);
};
