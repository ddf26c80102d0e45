#pragma once

#include <vector>

namespace bb {

// Environment settings this process makes for libraries it opens later (a library reading one
// when it is loaded), set before any thread starts, since setting the environment races with
// every thread that reads it. Programs the process starts are handed the environment without
// them: they are this process's own, not the user's.
class OwnEnvironment {
public:
    // `name` = `value` unless the environment has `name` already (then the user's stays, and
    // programs started later inherit it as ever).
    static void set(const char* name, const char* value);
    // The environment as it was before set(): for posix_spawn and the exec calls; valid until
    // the next set() or change of the environment.
    static std::vector<char*> forChildren();
};

}  // namespace bb
