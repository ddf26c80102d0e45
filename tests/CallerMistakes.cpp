#include "tests/CallerMistakes.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

ExpectCallerMistakes* g_scope = nullptr;   // innermost expectation, or null
int g_seen = 0;                            // mistakes reported inside expectations

// Installed before main, in every test binary that compiles this file.
const bool g_installed = [] {
    bb::setMistakeHandler([](const std::string& line) {
        if (g_scope) {
            ++g_seen;
            return;
        }
        ADD_FAILURE() << "caller mistake: " << line
                      << " (mend the call, or wrap a deliberate one in ExpectCallerMistakes)";
    });
    return true;
}();

}  // namespace

ExpectCallerMistakes::ExpectCallerMistakes(int count) : expected_(count), seenBefore_(g_seen), outer_(g_scope) {
    (void)g_installed;
    g_scope = this;
}

ExpectCallerMistakes::~ExpectCallerMistakes() {
    g_scope = outer_;
    const int seen = g_seen - seenBefore_;
    EXPECT_EQ(seen, expected_) << "caller mistakes reported in this scope";
    g_seen = seenBefore_;   // counted here; an outer scope does not count them again
}
