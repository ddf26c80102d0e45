// Hostile runner scripts, parsed the way `--script` reads one: every command, its numbers and
// names; a script that parses is checked for the ranges the runner relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/RunnerScript.h"

namespace {

// What the runner multiplies by 60 and converts to frames must be a small finite number.
void checkSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600) std::abort();
}

template <class C>
void checkSecondsOf(const runner::Command& command) {
    if (const C* c = std::get_if<C>(&command)) checkSeconds(c->seconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunnerScript script;
    std::string error;
    if (!RunnerScript::parse(std::string(reinterpret_cast<const char*>(data), size), script, error)) return 0;
    for (const RunnerCommand& command : script.commands) {
        if (!command.verb) std::abort();
        checkSecondsOf<runner::Wait>(command.action);
        checkSecondsOf<runner::WaitNetwork>(command.action);
        checkSecondsOf<runner::Drag>(command.action);
        checkSecondsOf<runner::Autoplay>(command.action);
        if (const auto* touch = std::get_if<runner::Touch>(&command.action)) {
            if (!std::isfinite(touch->x) || !std::isfinite(touch->y)) std::abort();
        }
    }
    return 0;
}
