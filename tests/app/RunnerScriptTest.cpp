/*
 * Feeds script text to RunnerScript::parse and checks the commands it yields or the error it
 * reports, then checks which paths RunnerScript::readFile accepts. Nothing is played: a quit or a
 * screenshot is just parsed into a command. Each parsing test passes a script and an error string
 * to be filled, asserts the outcome and the command count, and then looks into the commands
 * through as<C>(). Refused sources are matched on a fragment of the error, so the rest of the
 * wording may change. The last test works on real files in a temporary folder of its own.
 */
#include "app/RunnerScript.h"

#include "app/RunnerVerbs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Gives the command's action as the verb type C. A mismatch is recorded with EXPECT, so the test
// fails but carries on, and the caller gets a default C instead of a null dereference. On a match
// the reference points into the command, so the script must outlive it.
template <class C>
const C& as(const RunnerCommand& command) {
    const C* c = std::get_if<C>(&command.action);
    EXPECT_TRUE(c) << "line " << command.line << " (" << command.text << ") is another verb";
    // Static because it is returned by reference; a local would be gone by the time the caller
    // reads it.
    static const C kNone{};
    return c ? *c : kNone;
}

TEST(RunnerScript, ParsesEveryCommandAndSkipsComments) {
    RunnerScript script;
    std::string error;
    // The source has 17 lines, and the comment and the blank one yield no command, which leaves
    // 15. A hash after a command ends that line's text too, so the first tap still reads as two
    // numbers.
    ASSERT_TRUE(RunnerScript::parse("# a comment\n"
                                    "wait 3\n"
                                    "\n"
                                    "tap 100 200   # trailing comment\n"
                                    "tap menu_start\n"
                                    "press 1 2\nmove 3 4\nrelease 5 6\n"
                                    "drag 10 20 30 40 0.5\n"
                                    "drag part_a part_a_dest 0.25\n"
                                    "screenshot home.png\n"
                                    "dump tree.json\n"
                                    "expect menu\n"
                                    "quit\n"
                                    "touch cancelled 1.5 -2 3\n"
                                    "autoplay 5 once\n"
                                    "soak-report battle\n",
                                    script, error))
        << error;
    // ASSERT rather than EXPECT: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(script.commands.size(), 15u);
    const auto& c = script.commands;
    EXPECT_FLOAT_EQ(as<runner::Wait>(c[0]).seconds, 3.0f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].text, "wait 3");
    EXPECT_FALSE(as<runner::Tap>(c[1]).at.byName());
    EXPECT_FLOAT_EQ(as<runner::Tap>(c[1]).at.point.y, 200.0f);
    EXPECT_EQ(as<runner::Tap>(c[2]).at.name, "menu_start");
    EXPECT_FLOAT_EQ(as<runner::Press>(c[3]).at.point.x, 1.0f);
    EXPECT_FLOAT_EQ(as<runner::Move>(c[4]).at.point.y, 4.0f);
    EXPECT_FLOAT_EQ(as<runner::Release>(c[5]).at.point.x, 5.0f);
    EXPECT_FLOAT_EQ(as<runner::Drag>(c[6]).to.point.x, 30.0f);
    EXPECT_FLOAT_EQ(as<runner::Drag>(c[6]).seconds, 0.5f);
    EXPECT_EQ(as<runner::Drag>(c[7]).from.name, "part_a");
    EXPECT_EQ(as<runner::Drag>(c[7]).to.name, "part_a_dest");
    EXPECT_EQ(as<runner::Screenshot>(c[8]).file, "home.png");
    EXPECT_EQ(as<runner::Dump>(c[9]).file, "tree.json");
    EXPECT_EQ(as<runner::Expect>(c[10]).name, "menu");
    // Called for its check alone: it fails the test if the action is not a Quit.
    as<runner::Quit>(c[11]);
    EXPECT_EQ(as<runner::Touch>(c[12]).phase, runner::TouchPhase::Cancelled);
    EXPECT_DOUBLE_EQ(as<runner::Touch>(c[12]).y, -2.0);
    EXPECT_EQ(as<runner::Touch>(c[12]).id, 3);
    EXPECT_TRUE(as<runner::Autoplay>(c[13]).once);
    EXPECT_EQ(as<runner::SoakReport>(c[14]).name, "battle");
    // The text up to the first space must be the word of the verb row the command points to. For
    // "quit" find gives npos, and substr then takes the whole text.
    for (const RunnerCommand& command : c) EXPECT_EQ(command.text.substr(0, command.text.find(' ')), command.verb->verb);
}

TEST(RunnerScript, PressMoveAndReleaseTakeANodeName) {
    RunnerScript script;
    std::string error;
    ASSERT_TRUE(RunnerScript::parse("press weapon_1\nmove weapon_2\nrelease weapon_2\n", script, error)) << error;
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(as<runner::Press>(script.commands[0]).at.name, "weapon_1");
    EXPECT_EQ(as<runner::Move>(script.commands[1]).at.name, "weapon_2");
    EXPECT_EQ(as<runner::Release>(script.commands[2]).at.name, "weapon_2");
    for (const char* bad : {"press\n", "press 1\n", "release a b\n", "move 1 2 3\n"}) {
        EXPECT_FALSE(RunnerScript::parse(bad, script, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

// The parental gate is answered from what it shows: the line names only the choice.
TEST(RunnerScript, TheGateTakesRightWrongOrClose) {
    RunnerScript script;
    std::string error;
    ASSERT_TRUE(RunnerScript::parse("gate right\ngate wrong\ngate close\n", script, error)) << error;
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(as<runner::Gate>(script.commands[0]).answer, GateReader::Answer::Right);
    EXPECT_EQ(as<runner::Gate>(script.commands[1]).answer, GateReader::Answer::Wrong);
    EXPECT_EQ(as<runner::Gate>(script.commands[2]).answer, GateReader::Answer::Close);
}

// A frame size as --size writes it; the sides are pixels from 1 to 16384.
TEST(RunnerScript, ResizeTakesAFrameSize) {
    RunnerScript script;
    std::string error;
    ASSERT_TRUE(RunnerScript::parse("resize 2400x1080\nresize 1x16384\n", script, error)) << error;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(as<runner::Resize>(script.commands[0]).width, 2400);
    EXPECT_EQ(as<runner::Resize>(script.commands[0]).height, 1080);
    EXPECT_EQ(as<runner::Resize>(script.commands[1]).width, 1);
    EXPECT_EQ(as<runner::Resize>(script.commands[1]).height, 16384);
    // Covers a missing or incomplete size, a side just outside the range (0 and 16385), a sign, a
    // fraction, a space instead of the x, and a word too many.
    for (const char* bad : {"resize\n", "resize 1024\n", "resize 0x768\n", "resize 1024x16385\n",
                            "resize 1024 768\n", "resize -1x5\n", "resize 1024x768 now\n", "resize 1.5x2\n"}) {
        EXPECT_FALSE(RunnerScript::parse(bad, script, error)) << bad;
        EXPECT_NE(error.find("resize wants WxH"), std::string::npos) << bad << ": " << error;
    }
}

TEST(RunnerScript, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "line 1"},
        {"wait 1\nwait -2\n", "line 2"},
        {"wait 1\n\ntap 1\n", "line 3"},
        {"fly 1 2\n", "unknown command"},
        {"drag a b\n", "line 1"},
        {"screenshot\n", "line 1"},
        {"quit now\n", "line 1"},
        {"wait nan\n", "line 1"},
        {"wait 1e9\n", "line 1"},
        {"drag 1 2 3 4 1e9\n", "line 1"},
        {"touch began 1 2\n", "touch wants"},
        {"touch pressed 1 2 0\n", "touch wants"},
        {"touch began 1 nan 0\n", "touch wants"},
        {"touch began 1 2 0.5\n", "touch wants"},
        {"autoplay 0\n", "autoplay wants"},
        {"autoplay 4000\n", "autoplay wants"},
        {"expect-score > 3\n", "expect-score wants"},
        {"expect-score >= 2.5\n", "expect-score wants"},
        {"expect-score >= 1e20\n", "expect-score wants"},
        {"expect-score >= 1000000200\n", "expect-score wants"},
        {"wait 1e300\n", "line 1"},
        {"touch began 1e300 2 0\n", "touch wants"},
        {"soak-report\n", "soak-report wants"},
        {"gate\n", "gate wants"},
        {"gate maybe\n", "gate wants"},
        {"gate right now\n", "gate wants"},
    };
    for (const auto& [source, expected] : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the search.
        RunnerScript script;
        std::string error;
        EXPECT_FALSE(RunnerScript::parse(source, script, error)) << source;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// The script must be a regular file of sane size: a folder used to read as an empty script
// (a run that "passed"), and an endless device was read until memory ran out.
TEST(RunnerScript, ReadsOnlyARegularFileOfSaneSize) {
    // A writable array, since mkdtemp replaces the X's in place.
    char folder[] = "/tmp/bb-script-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string dir = folder;
    const std::string good = dir + "/good.txt", big = dir + "/big.txt", pipe = dir + "/pipe";
    std::ofstream(good) << "wait 1\nquit\n";
    // One byte over the limit, and all of it a comment, so size is the sole reason to refuse it.
    std::ofstream(big) << std::string(RunnerScript::kMaxFileBytes + 1, '#');
    // Opening a pipe for reading normally blocks until a writer comes, and none does here;
    // readFile has to refuse it without waiting, or the test hangs.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    std::string source, error;
    EXPECT_TRUE(RunnerScript::readFile(good, source, error)) << error;
    EXPECT_EQ(source, "wait 1\nquit\n");
    for (const std::string& bad : {dir, std::string("/dev/zero"), pipe, big, dir + "/missing.txt"}) {
        SCOPED_TRACE(bad);
        // Emptied so that each refusal has to supply its own message.
        error.clear();
        EXPECT_FALSE(RunnerScript::readFile(bad, source, error));
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
