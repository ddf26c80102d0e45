/*
 * One test changes the real process environment, then reads it back two ways: with getenv, and as
 * the "NAME=value" strings that childEntries copies out of the list meant for exec.
 */
#include "engine/core/OwnEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace bb;

namespace {

std::vector<std::string> childEntries() {
    std::vector<std::string> entries;
    const std::vector<char*> environment = OwnEnvironment::forChildren();
    EXPECT_FALSE(environment.empty());
    // A failed EXPECT does not leave the function, and back() on an empty vector is undefined.
    if (environment.empty()) return entries;
    EXPECT_EQ(environment.back(), nullptr) << "exec wants the list closed by a null";
    // Stops before the closing null, from which no string can be made.
    for (size_t i = 0; i + 1 < environment.size(); ++i) entries.emplace_back(environment[i]);
    return entries;
}

bool has(const std::vector<std::string>& entries, const std::string& entry) {
    for (const std::string& e : entries)
        if (e == entry) return true;
    return false;
}

}  // namespace

// What the process sets for itself reaches its libraries but not the programs it starts; a
// setting the user made stays theirs, for both.
TEST(OwnEnvironment, ProgramsStartedGetTheUsersEnvironmentWithoutTheProcesssOwnSettings) {
    // Must come before the set() of the same name, which then leaves "theirs" in place.
    ASSERT_EQ(setenv("BB_TEST_USERS_SETTING", "theirs", 1), 0);
    OwnEnvironment::set("BB_TEST_USERS_SETTING", "ours");
    OwnEnvironment::set("BB_TEST_OWN_SETTING", "1");
    EXPECT_STREQ(std::getenv("BB_TEST_USERS_SETTING"), "theirs");
    EXPECT_STREQ(std::getenv("BB_TEST_OWN_SETTING"), "1");

    const std::vector<std::string> entries = childEntries();
    EXPECT_TRUE(has(entries, "BB_TEST_USERS_SETTING=theirs"));
    EXPECT_FALSE(has(entries, "BB_TEST_OWN_SETTING=1"));
    // An inherited variable must pass through unchanged, if there is one.
    EXPECT_TRUE(std::getenv("PATH") == nullptr || has(entries, std::string("PATH=") + std::getenv("PATH")));
    unsetenv("BB_TEST_USERS_SETTING");
    unsetenv("BB_TEST_OWN_SETTING");
}
