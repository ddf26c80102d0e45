/*
 * Checks the engine's basic types without a scene or frames: reference counting, Value and the
 * dictionary reads built on it, rectangles, transforms and random numbers. Most checks are tables
 * of inputs and expected results, with a trace naming the failing row. Some state is shared by the
 * whole process: the autorelease pool, the count of live test objects, the log sink and the random
 * generator. The tests therefore clear the pool by hand, bring the object count back to 0, take
 * their log sink out again and seed the generator before relying on its numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "engine/core/AffineTransform.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Value.h"
#include "engine/core/ValueMapReads.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace bb;

namespace {
// Counts its live instances, so a test can see when an object is really destroyed instead of
// reading a reference count from freed memory. Types derived from it share the same counter.
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST(RefCounting, PoolAndVectorShareOwnership) {
    // A new object starts with one reference, and autorelease hands that one to the pool. The cast
    // brings back the type for the vector.
    auto* a = static_cast<Counted*>((new Counted())->autorelease());
    {
        RefVector<Counted> keep;
        keep.pushBack(a);
        keep.pushBack(nullptr);   // refused
        EXPECT_EQ(keep.size(), 1u);
        // One reference is the pool's, the other the vector's. Clearing the pool below takes the
        // first away, so the vector alone then keeps the object alive.
        EXPECT_EQ(a->getReferenceCount(), 2u);
        AutoreleasePool::getInstance()->clear();
        EXPECT_EQ(Counted::alive, 1);   // the vector still holds it
        // A copied vector takes references of its own: the count goes from 1 back to 2.
        RefVector<Counted> copy(keep);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_TRUE(copy.contains(a));
        EXPECT_FALSE(copy.eraseObject(nullptr));
        // Drops only the copy's reference. The last one goes when keep leaves the scope, which is
        // why the object count is read after the closing brace.
        EXPECT_TRUE(copy.eraseObject(a));
    }
    EXPECT_EQ(Counted::alive, 0);
}

namespace {
// Two init steps: init(ok) and initWithHold(ok, holder), which keeps a reference elsewhere
// before it fails, as a half-built node in a parent would.
struct TwoPhase : Counted {
    bool init(bool ok) { return ok; }
    // The holder's reference is taken before the result is known, so on failure the count is 2 and
    // dropping the birth reference leaves 1.
    bool initWithHold(bool ok, RefVector<TwoPhase>* holder) {
        holder->pushBack(this);
        return ok;
    }
};
}  // namespace

// Every create() ends in initAndAutorelease: pooled on success, null and one reference fewer on
// failure, whichever init step it runs.
TEST(RefCounting, CreateAutoreleasesOrDropsTheBirthReference) {
    // Without a member pointer the arguments go to init. The single reference on the result
    // belongs to the pool, so a caller that wants to keep the object has to retain it.
    TwoPhase* made = initAndAutorelease(new TwoPhase(), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(initAndAutorelease(new TwoPhase(), false), nullptr);
    EXPECT_EQ(Counted::alive, 1) << "the failed one is gone at once";

    RefVector<TwoPhase> holder;
    // A member pointer as second argument picks another init step, and the rest is passed on to
    // it. This object ends with two references, the pool's and the holder's; the failed one below
    // keeps only the holder's.
    EXPECT_NE(initAndAutorelease(new TwoPhase(), &TwoPhase::initWithHold, true, &holder), nullptr);
    EXPECT_EQ(initAndAutorelease(new TwoPhase(), &TwoPhase::initWithHold, false, &holder), nullptr);
    EXPECT_EQ(holder.size(), 2u) << "a failed object someone else holds is released, not deleted";
    // Three objects are alive before this. The pool's reference was the only one on made, so it is
    // freed, and the two in the holder stay until the holder is cleared.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Counted::alive, 2);
    holder.clear();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Value, ConversionsTheDictionariesUse) {
    struct Case { Value value; bool b; int i; float f; const char* s; };
    // The readings are independent of each other: 0.5 is true although its int reading is 0, and
    // the text "false" is false although it is not empty. Fractions are cut off, so "2.5" reads as
    // 2.
    const Case cases[] = {
        {Value("42"), true, 42, 42.0f, "42"},
        {Value("2.5"), true, 2, 2.5f, "2.5"},
        {Value("true"), true, 1, 1.0f, "true"},
        {Value("false"), false, 0, 0.0f, "false"},
        {Value("0"), false, 0, 0.0f, "0"},
        {Value(""), false, 0, 0.0f, ""},
        {Value(7), true, 7, 7.0f, "7"},
        {Value(0.5f), true, 0, 0.5f, "0.5"},
        {Value(true), true, 1, 1.0f, "true"},
        {Value(), false, 0, 0.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.value.asBool(), c.b);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.f);
        EXPECT_EQ(c.value.asString(), c.s);
    }
}

// Dictionaries and catalogues come from files and the network: an out-of-range number
// reads as the nearest int, not as whatever the conversion happens to produce.
TEST(Value, IntReadingsOfOutOfRangeNumbersSaturate) {
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    struct Case { Value value; int i; };
    // Converting a floating-point number that does not fit to int is undefined in C++, so the
    // limits have to be applied before the cast. The rows near the limits check the edges:
    // 2147483647.9 loses its fraction and is exactly the largest int, and -2147483648.0 is the
    // smallest. NaN has no nearest int and reads as 0.
    const Case cases[] = {
        {Value(1e20), most},
        {Value(-1e20), least},
        {Value(3e9f), most},
        {Value(-2147483648.0), least},
        {Value(2147483647.9), most},
        {Value(-7.9), -7},
        {Value(std::nan("")), 0},
        {Value(std::numeric_limits<float>::infinity()), most},
        {Value("99999999999"), most},
        {Value("-99999999999"), least},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.asString());
        EXPECT_EQ(c.value.asInt(), c.i);
    }
}

TEST(Value, ContainersCopyDeepAndNonContainersReadEmpty) {
    ValueMap inner{{"x", Value(1)}};
    ValueMap map{{"inner", Value(inner)}, {"list", Value(ValueVector{Value("a"), Value(2)})}};
    Value original(map);
    Value copy = original;
    // Writes two levels down, through the references the non-const reads return. A copy that
    // shared its inner map would change the 1 in the original to 5.
    copy.asValueMap()["inner"].asValueMap()["x"] = Value(5);
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("x").asInt(), 1);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.getType(), Value::Type::Map);
    // Being const, it can only use the const reads, which must give an empty container for a
    // number rather than fail.
    const Value number(3);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(Value().isNull());
}

// Each read against every shape a dictionary file can hold under one key.
TEST(Value, TypedDictionaryReadsFallBackOnMissingNullAndWrongShapes) {
    ValueMap inner{{"k", Value(1)}};
    const ValueMap dict{
        {"text", Value("hello")}, {"digits", Value("42")}, {"int", Value(7)},     {"float", Value(2.5f)},
        {"yes", Value(true)},     {"null", Value()},       {"array", Value(ValueVector{Value(1), Value(2)})},
        {"map", Value(inner)},
    };
    // The expected results of all the reads for one key. The fallbacks passed below are "fb", -1
    // and false, and the container reads take none: they give an empty container for any other
    // shape.
    struct Case {
        const char* key;
        std::string text;
        int number;
        float real;
        bool truth;
        size_t arraySize, mapSize;
        bool present;
    };
    // A scalar that is present never gives the fallback, even when it makes little sense as a
    // number: "hello" reads as 0, not -1. Null counts as absent, while a list or map is present
    // but gives the fallback to the scalar reads.
    const Case cases[] = {
        {"text", "hello", 0, 0.0f, true, 0, 0, true},      // a present scalar converts as Value does
        {"digits", "42", 42, 42.0f, true, 0, 0, true},
        {"int", "7", 7, 7.0f, true, 0, 0, true},
        {"float", "2.5", 2, 2.5f, true, 0, 0, true},
        {"yes", "true", 1, 1.0f, true, 0, 0, true},
        {"null", "fb", -1, -1.0f, false, 0, 0, false},
        {"missing", "fb", -1, -1.0f, false, 0, 0, false},
        {"array", "fb", -1, -1.0f, false, 2, 0, true},
        {"map", "fb", -1, -1.0f, false, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(hasValue(dict, c.key), c.present);
        EXPECT_EQ(readString(dict, c.key, "fb"), c.text);
        EXPECT_EQ(readInt(dict, c.key, -1), c.number);
        EXPECT_FLOAT_EQ(readFloat(dict, c.key, -1.0f), c.real);
        EXPECT_EQ(readBool(dict, c.key, false), c.truth);
        EXPECT_EQ(readArray(dict, c.key).size(), c.arraySize);
        EXPECT_EQ(readMap(dict, c.key).size(), c.mapSize);
    }
    // The loop passes false as the fallback, which looks the same as a false reading; only a true
    // fallback shows that it is really used.
    EXPECT_TRUE(readBool(dict, "missing", true)) << "the fallback, not false";
}

// The one rule for numbers from game files: finite, in range, whole where asked; everything
// else is the fallback and a reason for the one log line.
TEST(Value, NumbersFromFilesMustBeFiniteAndWithinTheirRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        Value value;
        bool whole;
        double expected;   // -1: the fallback
    };
    // Both limits, 0.5 and 600, are allowed. Spaces around digits are accepted, but text after
    // them is not, so " 12 " is 12 and "12abc" is refused. The fallback -1 lies outside the range,
    // so it cannot be mistaken for an accepted value.
    const Case cases[] = {
        {"in range", Value(2.5), false, 2.5},   {"the lowest", Value(0.5f), false, 0.5},
        {"the highest", Value(600), false, 600}, {"digits", Value(" 12 "), false, 12},
        {"nan", Value(nan), false, -1},          {"inf", Value(inf), false, -1},
        {"-inf", Value(-inf), false, -1},        {"1e300", Value(1e300), false, -1},
        {"nan text", Value("nan"), false, -1},   {"1e300 text", Value("1e300"), false, -1},
        {"zero", Value(0), false, -1},           {"negative", Value(-3.0), false, -1},
        {"beyond", Value(600.5), false, -1},     {"not a number", Value("fast"), false, -1},
        {"partly a number", Value("12abc"), false, -1}, {"empty", Value(""), false, -1},
        {"a list", Value(ValueVector{Value(3)}), false, -1},
        {"whole", Value(3), true, 3},            {"not whole", Value(3.5), true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ValueMap dict{{"n", c.value}};
        // A fresh string for each row, so that a reason left by an earlier row cannot count for
        // this one.
        std::string problem;
        EXPECT_EQ(readNumberWithin(dict, "n", {0.5, 600}, c.whole, -1, problem), c.expected);
        EXPECT_EQ(problem.empty(), c.expected != -1) << problem;
    }
    std::string problem;
    // The fallback 7 is outside the range 0 to 1 and still comes back unchanged: the range applies
    // to what the file says, not to the fallback.
    EXPECT_EQ(readNumberWithin(ValueMap{}, "n", {0, 1}, false, 7, problem), 7) << "missing: the fallback";
    EXPECT_TRUE(problem.empty()) << "a missing key is not a broken one";
    std::vector<std::string> lines;
    // The sink refers to the local lines, so it has to be removed before the test returns. That is
    // why the ASSERT on the size, which returns on failure, comes after the reset.
    bb::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FLOAT_EQ(readFloatWithin(ValueMap{{"d", Value(nan)}}, "d", {0.5, 600}, 8.0f, "battle.xml"), 8.0f);
    EXPECT_EQ(readIntWithin(ValueMap{{"c", Value(1e30)}}, "c", {1, 100}, 100, "battle.xml"), 100);
    bb::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // The line carries what is needed to find the bad entry: source, key, value found, allowed
    // range and the value used instead.
    EXPECT_EQ(lines[0], "battle.xml: \"d\" is nan, not a number from 0.5 to 600; 8 is used");
}

TEST(Rect, EdgesContainAndTouchingRectsIntersect) {
    Rect r(0, 0, 10, 10);
    struct Case { Vec2 p; bool inside; };
    // All four edges belong to the rectangle, so the corner (10, 10) is inside and 0.01 beyond an
    // edge is outside.
    for (const Case& c : {Case{{0, 0}, true}, Case{{10, 10}, true}, Case{{5, 10}, true},
                          Case{{10.01f, 5}, false}, Case{{-0.01f, 5}, false}}) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    struct Pair { Rect other; bool hits; };
    // Touching counts as a hit. The rectangle below starts at y = -6 with height 5, so it ends at
    // -1 and leaves a gap of 1.
    for (const Pair& c : {Pair{{10, 0, 5, 5}, true},      // shares the right edge
                          Pair{{0, 10, 5, 5}, true},      // shares the top edge
                          Pair{{10, 10, 1, 1}, true},     // shares a corner
                          Pair{{10.5f, 0, 5, 5}, false},  // strictly right
                          Pair{{0, -6, 5, 5}, false},     // strictly below
                          Pair{{2, 2, 1, 1}, true}}) {    // inside
        EXPECT_EQ(r.intersectsRect(c.other), c.hits);
        // Asked the other way round as well, since the answer must not depend on which rectangle
        // is asked.
        EXPECT_EQ(c.other.intersectsRect(r), c.hits);
    }
}

TEST(AffineTransform, ConcatAppliesFirstThenSecondAndInverts) {
    AffineTransform scale = AffineTransform::scaling(2, 3);
    AffineTransform move = AffineTransform::translation(10, 20);
    AffineTransform both = AffineTransform::concat(scale, move);
    // (1, 1) is scaled to (2, 3) and then moved to (12, 23). Moving first would give (11, 21) and
    // then (22, 63), so the result shows the order.
    EXPECT_EQ(both.apply({1, 1}), Vec2(12, 23));
    EXPECT_TRUE(both.inverted().apply({12, 23}).fuzzyEquals({1, 1}, 1e-5f));
    // Clockwise: +x turns towards -y.
    EXPECT_TRUE(AffineTransform::rotationClockwise(90).apply({1, 0}).fuzzyEquals({0, -1}, 1e-6f));
}

TEST(Random, FollowsTheSharedGeneratorAndStaysInRange) {
    seedRandom(1234);
    // Takes the first number straight from the C library, then seeds again so that random01 draws
    // the same one. lrand48 returns 0 to 2^31 - 1, hence the division by 2^31.
    long first = lrand48();
    seedRandom(1234);
    EXPECT_FLOAT_EQ(random01(), static_cast<float>(static_cast<double>(first) / 2147483648.0));
    for (int i = 0; i < 2000; ++i) {
        float u = random01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        // Both bounds can be drawn, unlike random01, whose upper end 1 is excluded.
        int k = randomInt(-2, 2);
        ASSERT_GE(k, -2);
        ASSERT_LE(k, 2);
    }
    EXPECT_EQ(randomInt(5, 5), 5);
    // Bounds given in the wrong order are accepted and mean the same range, 1 to 3.
    int reversed = randomInt(3, 1);
    EXPECT_TRUE(reversed >= 1 && reversed <= 3);
}
