/*
 * Checks how property lists are read into Value trees and written back, including damaged, very
 * deep and very long ones. Small documents are files found by name through FileUtils, while the
 * large ones are built as strings and parsed from memory. Refused or shortened documents are
 * reported in the log, so the fixture collects log lines and tests count them beside checking the
 * values. FileUtils and the log sink are global, and the fixture resets both after each test.
 */
#include "engine/resources/Plist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "tests/support/TempDir.h"

using bb::FileUtils;
using bb::Value;
using bb::ValueMap;
using bb::ValueVector;

namespace {

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        // The root comes from the source tree, so the tests do not depend on the working
        // directory. The search path "plist" then lets them name files without a folder.
        FileUtils::getInstance()->setResourceRoot(std::string(BOLTBRAWL_SOURCE_DIR) + "/tests/backends/data");
        FileUtils::getInstance()->addSearchPath("plist");
        bb::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        bb::setLogSink(nullptr);
        FileUtils::destroyInstance();
    }
    ValueMap readMap(const char* name) {
        // Leaves only this reading's lines for the test to count.
        logLines.clear();
        return FileUtils::getInstance()->getValueMapFromFile(name);
    }
    std::vector<std::string> logLines;
};

TEST_F(PlistTest, ReadsEveryValueKind) {
    const ValueMap map = readMap("every_kind.plist");
    ASSERT_EQ(map.size(), 8u);
    EXPECT_EQ(map.at("name").getType(), Value::Type::String);
    EXPECT_EQ(map.at("name").asString(), "sjl & friends");
    EXPECT_EQ(map.at("count").getType(), Value::Type::Int);
    EXPECT_EQ(map.at("count").asInt(), -12);
    EXPECT_EQ(map.at("delay").getType(), Value::Type::Double);
    EXPECT_DOUBLE_EQ(map.at("delay").asDouble(), 0.05);
    EXPECT_EQ(map.at("on").getType(), Value::Type::Bool);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_FALSE(map.at("off").asBool());
    EXPECT_EQ(map.at("empty").asString(), "");
    // 4294967296 is 2 to the power 32, above the 2147483647 a 32-bit int can hold.
    EXPECT_DOUBLE_EQ(map.at("huge").asDouble(), 4294967296.0);  // too big for an int: kept as a real
    EXPECT_EQ(map.at("when").asString(), "2024-01-01T00:00:00Z");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PlistTest, ReadsNestedArraysAndDicts) {
    const ValueMap map = readMap("nested.plist");
    // These references point into map, which must stay alive while they are used.
    const ValueVector& weapons = map.at("weapons").asValueVector();
    ASSERT_EQ(weapons.size(), 2u);
    const ValueMap& first = weapons[0].asValueMap();
    const ValueVector& frames = first.at("frames").asValueVector();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].asString(), "fire_2.png");
    EXPECT_EQ(first.at("range").asValueMap().at("lane").asInt(), 2);
    EXPECT_FLOAT_EQ(first.at("range").asValueMap().at("speed").asFloat(), 1.5f);
    // An empty dict keeps its type instead of turning into an empty value.
    EXPECT_EQ(weapons[1].getType(), Value::Type::Map);
    EXPECT_TRUE(weapons[1].asValueMap().empty());
    const ValueVector& grid = map.at("grid").asValueVector();
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].asValueVector().at(1).asInt(), 2);
    EXPECT_TRUE(grid[1].asValueVector().empty());
}

struct DegenerateCase {
    const char* file;
    std::vector<std::string> keys;  // what survives, sorted
    size_t logLines;
};

TEST_F(PlistTest, BrokenOrOddFilesReadAsWhatCanBeSaved) {
    const DegenerateCase cases[] = {
        {"missing.plist", {}, 1},
        {"empty.plist", {}, 1},
        {"malformed.plist", {}, 1},
        {"no_root.plist", {}, 1},
        {"root_array.plist", {}, 1},         // asked for a dict, holds an array
        {"bare_dict.plist", {"bare"}, 0},    // no <plist> wrapper is fine
        {"stray_entries.plist", {"kept"}, 0},
        {"bom_crlf.plist", {"bom"}, 0},
    };
    for (const DegenerateCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ValueMap map = readMap(c.file);
        std::vector<std::string> keys;
        for (const auto& entry : map) keys.push_back(entry.first);
        // Sorted on both sides, so the comparison does not depend on the order in which a ValueMap
        // is walked.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(logLines.size(), c.logLines);
    }
    // Compares raw UTF-8 bytes, so neither the byte order mark nor a carriage return may end up in
    // the text.
    EXPECT_EQ(readMap("bom_crlf.plist").at("bom").asString(), "\xe4\xb8\xad\xe6\x96\x87");
}

TEST_F(PlistTest, ReadsAnArrayRoot) {
    const ValueVector vector = FileUtils::getInstance()->getValueVectorFromFile("root_array.plist");
    ASSERT_EQ(vector.size(), 3u);
    EXPECT_EQ(vector[0].asString(), "one");
    EXPECT_EQ(vector[1].asInt(), 2);
    EXPECT_TRUE(vector[2].asValueMap().at("k").asBool());
    // Mirrors the root_array.plist row above: a root of the wrong kind gives an empty container.
    EXPECT_TRUE(FileUtils::getInstance()->getValueVectorFromFile("nested.plist").empty());  // a dict is not an array
}

TEST_F(PlistTest, WrittenMapReadsBackTheSame) {
    ValueMap inner;
    inner["lane"] = Value(3);
    inner["tags"] = Value(ValueVector{Value("a"), Value(true), Value(0.1)});
    ValueMap map;
    // Markup characters must be escaped on writing, or the file would not parse again.
    map["text"] = Value("<&> \"quoted\" \xe4\xb8\xad");
    map["int"] = Value(-7);
    map["real"] = Value(2.5);
    map["float"] = Value(0.1f);
    map["yes"] = Value(true);
    map["no"] = Value(false);
    map["inner"] = Value(inner);
    // Empty containers have no entries to tell their kind, so only the written tag can bring an
    // array back as an array and a dict as a dict.
    map["list"] = Value(ValueVector{Value(ValueVector{}), Value(ValueMap{})});

    TempDir out;
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(map, out / "round.plist"));
    const ValueMap back = FileUtils::getInstance()->getValueMapFromFile(out / "round.plist");
    ASSERT_EQ(back.size(), map.size());
    EXPECT_EQ(back.at("text").asString(), map.at("text").asString());
    EXPECT_EQ(back.at("int").asInt(), -7);
    // Exact comparison: the written digits must lead back to the very same double. The float below
    // went through decimal text as well and is compared with a small tolerance.
    EXPECT_EQ(back.at("real").asDouble(), 2.5);
    EXPECT_FLOAT_EQ(back.at("float").asFloat(), 0.1f);
    EXPECT_TRUE(back.at("yes").asBool());
    EXPECT_EQ(back.at("no").getType(), Value::Type::Bool);
    EXPECT_EQ(back.at("inner").asValueMap().at("lane").asInt(), 3);
    const ValueVector& tags = back.at("inner").asValueMap().at("tags").asValueVector();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[2].asDouble(), 0.1);
    EXPECT_EQ(back.at("list").asValueVector().at(1).getType(), Value::Type::Map);
    // Stable text: keys in order, so two writes of the same map are byte-identical.
    EXPECT_EQ(bb::Plist::toXml(map), bb::Plist::toXml(back));
    // The number is written in its short form, not with trailing digits such as
    // 0.10000000000000001.
    EXPECT_NE(out.read("round.plist").find("<real>0.1</real>"), std::string::npos);
}

// The first dict is the root and needs no key, and each further one is the value of "k" in the one
// around it. Two levels give a root whose "k" holds a dict with the leaf.
std::string nestedDicts(int levels) {
    std::string xml = "<plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i) xml += i == 0 ? "<dict>" : "<key>k</key><dict>";
    xml += "<key>leaf</key><integer>1</integer>";
    for (int i = 0; i < levels; ++i) xml += "</dict>";
    return xml + "</plist>";
}

// Builds from the inside out: two levels give {k: {k: 1}}. Moving the value at each step avoids
// copying the whole tree again for every level.
Value nestedValue(int levels) {
    Value deep(1);
    for (int i = 0; i < levels; ++i) {
        ValueMap level;
        level["k"] = std::move(deep);
        deep = Value(std::move(level));
    }
    return deep;
}

// Nesting is limited on every path that recurses: reading a hostile file, writing a value
// built in code, and freeing such a value.
TEST_F(PlistTest, DeepNestingIsCutOffNotFollowedOffTheStack) {
    // The limit is 64 dicts with the root counted. One more empties the whole result instead of
    // cutting off just the deepest part, and logs one line.
    const struct {
        int levels;
        bool readable;
    } cases[] = {{64, true}, {65, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        logLines.clear();
        const std::string xml = nestedDicts(c.levels);
        const ValueMap map = bb::Plist::parseMap(xml.data(), xml.size(), "deep.plist");
        EXPECT_EQ(map.empty(), !c.readable);
        EXPECT_EQ(logLines.size(), c.readable ? 0u : 1u);
    }

    TempDir out;
    logLines.clear();
    const Value tooDeep = nestedValue(100);
    // Too deep a value gives no text at all, and the file version below returns false without
    // creating a file. Each logs a line, which makes the two counted.
    EXPECT_EQ(bb::Plist::toXml(tooDeep.asValueMap()), "");
    EXPECT_FALSE(FileUtils::getInstance()->writeValueMapToFile(tooDeep.asValueMap(), out / "deep.plist"));
    EXPECT_FALSE(std::filesystem::exists(out / "deep.plist"));
    EXPECT_EQ(logLines.size(), 2u);
    // Writing is shown to work at 63 levels and to fail at 100; the exact limit is not tested
    // here.
    const Value fits = nestedValue(63);
    EXPECT_NE(bb::Plist::toXml(fits.asValueMap()), "");

    { Value huge = nestedValue(300000); }   // freed without a call per level
}

// A list longer than any file of the game holds keeps its first 10000 entries, with one line
// for the document, wherever the list is (the top, inside a dict, a dict itself).
TEST_F(PlistTest, LongListsKeepTheirFirstTenThousandEntries) {
    auto repeat = [](int count, const std::function<std::string(int)>& entry) {
        std::string xml;
        for (int i = 0; i < count; ++i) xml += entry(i);
        return xml;
    };
    auto strings = [&](int count) { return repeat(count, [](int) { return std::string("<string>x</string>"); }); };
    // At the limit, one past it and far past it: 10000 entries stay without a log line, while
    // 10001 and 30000 both come down to 10000 with one.
    for (int count : {10000, 10001, 30000}) {
        SCOPED_TRACE(count);
        const size_t kept = std::min(count, 10000);
        const size_t lines = count > 10000 ? 1 : 0;
        logLines.clear();
        const std::string top = "<plist><array>" + strings(count) + "</array></plist>";
        EXPECT_EQ(bb::Plist::parseVector(top.data(), top.size(), "top.plist").size(), kept);
        // Two long lists in one document, each cut separately, yet together they may log only one
        // line.
        const std::string inner = "<plist><dict><key>ids</key><array>" + strings(count) + "</array>" +
                                  "<key>more</key><array>" + strings(count) + "</array></dict></plist>";
        const ValueMap map = bb::Plist::parseMap(inner.data(), inner.size(), "game_info.xml");
        EXPECT_EQ(map.at("ids").asValueVector().size(), kept);
        EXPECT_EQ(map.at("more").asValueVector().size(), kept);
        // Each key is different, so the size of the map is not lowered by duplicates.
        const std::string keys = "<plist><dict>" + repeat(count, [](int i) {
            return "<key>k" + std::to_string(i) + "</key><integer>1</integer>";
        }) + "</dict></plist>";
        EXPECT_EQ(bb::Plist::parseMap(keys.data(), keys.size(), "keys.plist").size(), kept);
        // Each pass parses three documents, so an overlong count gives three lines.
        EXPECT_EQ(logLines.size(), 3 * lines) << "one line per document";
    }
}

// A document larger than any the game has (16 MiB) is not parsed, whether it comes from a file
// (which is then not even read) or from memory: its XML tree alone would cost gigabytes.
TEST_F(PlistTest, ADocumentOverSixteenMebibytesIsNotRead) {
    // Only spaces, so the document is well formed and its size alone can be the reason for
    // refusing it.
    const std::string body(bb::Plist::kMaxDocumentBytes, ' ');
    const std::string huge = "<plist><dict><key>a</key><string>x</string>" + body + "</dict></plist>";
    logLines.clear();
    EXPECT_TRUE(bb::Plist::parseMap(huge.data(), huge.size(), "huge.plist").empty());
    TempDir dir;
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(huge, dir / "huge.plist"));
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(dir / "huge.plist").empty());
    EXPECT_TRUE(FileUtils::getInstance()->getValueVectorFromFile(dir / "huge.plist").empty());
    // One line for each refusal: from memory, from the file as a map, and from the file as a
    // vector.
    EXPECT_EQ(logLines.size(), 3u);
    // The markup takes 58 bytes, so with this padding the document ends 42 bytes below the limit
    // and must be read.
    const std::string fits = "<plist><dict><key>a</key><string>x</string></dict></plist>" +
                             std::string(bb::Plist::kMaxDocumentBytes - 100, ' ');
    EXPECT_EQ(bb::Plist::parseMap(fits.data(), fits.size(), "fits.plist").size(), 1u);
}

}  // namespace
