#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/LazyLibrary.h"

using namespace bb;

namespace {

// A library every Linux program has, and one no system has.
constexpr const char* kPresent = "libm.so.6";
constexpr const char* kAbsent = "libboltbrawl-no-such-library.so.0";

TEST(LazyLibraryTest, OpensWhatIsInstalledAndSaysWhatIsNot) {
    EXPECT_NE(LazyLibrary::open(kPresent, "test"), nullptr);
    EXPECT_EQ(LazyLibrary::open(kAbsent, "test"), nullptr);
}

TEST(LazyLibraryTest, FindsTheFunctionsALibraryHasAndOnlyThose) {
    void* library = LazyLibrary::open(kPresent, "test");
    ASSERT_NE(library, nullptr);
    auto* cosine = reinterpret_cast<double (*)(double)>(LazyLibrary::function(library, kPresent, "cos", "test"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(LazyLibrary::function(library, kPresent, "no_such_function_here", "test"), nullptr);
}

struct Counted {
    int value = 0;
};
std::atomic<int> countedLoads{0};

bool loadCounted(Counted& table) {
    ++countedLoads;
    table.value = 42;
    return true;
}

// Every caller, from any thread, gets the one table filled in by one load.
TEST(LazyLibraryTest, LoadsOnceForEveryThread) {
    std::vector<std::thread> threads;
    std::vector<const Counted*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = LazyLibrary::loadOnce(loadCounted); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(countedLoads.load(), 1);
    for (const Counted* table : seen) {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table, seen[0]);
        EXPECT_EQ(table->value, 42);
    }
}

struct Failing {
    int value = 0;
};
int failingLoads = 0;

bool loadFailing(Failing&) {
    ++failingLoads;
    return false;
}

// A library that cannot be had is not asked for again at every call (a sound or a text each
// frame would retry the loader's search each time).
TEST(LazyLibraryTest, AFailedLoadIsNullEveryTimeAndNotRetried) {
    EXPECT_EQ(LazyLibrary::loadOnce(loadFailing), nullptr);
    EXPECT_EQ(LazyLibrary::loadOnce(loadFailing), nullptr);
    EXPECT_EQ(failingLoads, 1);
}

}  // namespace
