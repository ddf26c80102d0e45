/*
 * Feeds argument lists to CommandLine::parse through a small helper that stands in for main's argc
 * and argv. Accepted lists are checked field by field, and refused ones must give an empty result
 * plus a one-line message in the error string.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Taken by value so that the program name can go in front, where argv[0] sits; the list
// {"--epoch", "0"} is therefore parsed with a count of 3.
std::optional<CommandLine> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "boltbrawl");
    return CommandLine::parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto line = parse({"--headless", "--script", "s.txt", "--size", "1920x1080", "--data-dir", "/tmp/d",
                       "--lang", "zh", "--config", "c.plist", "--assets", "/res", "--record", "r.txt",
                       "--draw-every-frame", "-h"},
                      error);
    // Stops the test on an empty result, since the lines below dereference it.
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->scriptPath, "s.txt");
    EXPECT_EQ(line->frameWidth, 1920);
    EXPECT_EQ(line->frameHeight, 1080);
    EXPECT_TRUE(line->hasFrameSize());
    EXPECT_EQ(line->dataDir, "/tmp/d");
    EXPECT_EQ(line->language, "zh");
    EXPECT_EQ(line->configPath, "c.plist");
    EXPECT_EQ(line->assetRoot, "/res");
    EXPECT_EQ(line->recordPath, "r.txt");
    EXPECT_TRUE(line->drawEveryFrame);
    EXPECT_TRUE(line->help);
}

TEST(CommandLine, EpochIsWholeSecondsSince1970) {
    std::string error;
    auto line = parse({"--headless", "--script", "s.txt", "--epoch", "1767225600"}, error);
    ASSERT_TRUE(line) << error;
    ASSERT_TRUE(line->epoch);
    EXPECT_EQ(*line->epoch, 1767225600L);
    // Zero is a valid time and must stay distinct from no --epoch at all, which is why the field
    // is an optional: here it holds 0, while the empty list below leaves it unset.
    line = parse({"--epoch", "0"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(*line->epoch, 0L);
    line = parse({}, error);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->epoch);
}

TEST(CommandLine, NoArgumentsMeansAWindowOfTheDefaultSize) {
    std::string error;
    auto line = parse({}, error);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->headless);
    EXPECT_FALSE(line->hasFrameSize());
    EXPECT_FALSE(line->watch);
    EXPECT_TRUE(parse({"--watch"}, error)->watch);
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
    // Each inner list is one complete command line and needs at least one entry, because the
    // failure message prints args[0]. An option name is no value either: in {"--script",
    // "--headless"} the script path counts as missing.
    const std::vector<std::vector<const char*>> bad = {
        {"--size", "1024"},      {"--size", "0x768"},        {"--size", "-5x7"},
        {"--size", "axb"},       {"--size", "99999999x2"},   {"--size"},
        {"--script"},            {"--script", "--headless"}, {"--frobnicate"},
        {"--script", "s.txt"},  // a script needs a headless run
        {"--headless"},          {"--headless", "--size", "1024x768"},   // and a headless run a script
        {"--epoch"},             {"--epoch", "-1"},          {"--epoch", "12.5"},
        {"--epoch", "1e9"},      {"--epoch", "123456789012"}, {"--epoch", ""},
        {"--watch", "--headless", "--script", "s.txt"},   // nobody edits while a script plays
    };
    for (const auto& args : bad) {
        // Fresh for each list, so a message left by an earlier one cannot satisfy the check that
        // it is not empty.
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
