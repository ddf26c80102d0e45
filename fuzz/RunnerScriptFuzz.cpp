// Hostile runner scripts, parsed the way `--script` reads one: every command, its numbers and
// names; a script that parses is checked for the ranges the runner relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/RunnerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunnerScript script;
    std::string error;
    if (!RunnerScript::parse(std::string(reinterpret_cast<const char*>(data), size), script, error)) return 0;
    for (const RunnerCommand& command : script.commands) {
        // What the runner multiplies by 60 and converts to frames must be a small finite number.
        if (!std::isfinite(command.seconds) || command.seconds < 0 || command.seconds > 3600) std::abort();
        if (!std::isfinite(command.px) || !std::isfinite(command.py)) std::abort();
    }
    return 0;
}
