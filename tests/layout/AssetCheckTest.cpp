// The asset check run as the build runs it, on the real runtime tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Each case writes a table of requirements to a temporary file, runs the built asset-check program
// on it through a shell, and judges the exit status and the printed text. runCheck does the
// writing and running and hands both results back in a CheckRun, so the tests differ in the table
// lines they pass and the messages they look for. The dictionary, keys and frames cases first
// write a property list and put its path in the table, so that file has to be complete before
// runCheck starts.
struct CheckRun {
    // Holds what pclose returned, a wait status and not the plain exit code, so compare it with 0
    // and no other number. It stays -1 when the shell could not be started.
    int status;
    std::string output;
};

CheckRun runCheck(const std::string& table) {
    // One file per process: ctest runs the cases of this file side by side.
    std::string path = ::testing::TempDir() + "asset_check_table_" + std::to_string(getpid()) + ".txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // table before the child program opens it.
    std::ofstream(path) << table;
    // popen captures standard output alone, so 2>&1 is needed for messages on standard error to
    // reach run.output as well.
    std::string command = std::string(BOLTBRAWL_BINARY_DIR) + "/tools/asset-check --root " BOLTBRAWL_BINARY_DIR
                          "/Resources " + path + " 2>&1";
    CheckRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // fgets takes at most 511 characters at a time; a longer line arrives in pieces that the loop
    // joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // Reading up to end of file comes first, so the child can't block on a full pipe; pclose then
    // waits for it to end.
    run.status = pclose(pipe);
    return run;
}

TEST(AssetCheck, PassesWhenEveryNameExists) {
    CheckRun run = runCheck("file scene_home.csb\nfile sound/pressed.mp3\n"
                       "layout scene_home.csb child menu/menu_start button\n"
                       "layout scene_home.csb find node_five2one\n"
                       "layout scene_home.csb animation looping\n"
                       "frame home.plist home_button_start.png\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

// Every bad line gets a table of its own, so one failure can't hide behind another.
TEST(AssetCheck, FailsOnEachMissingName) {
    struct Case { const char* line; const char* message; };
    // The "sprite" case names a child that does exist but is a button, so the kind is checked as
    // well as the name.
    const Case cases[] = {
        {"layout scene_home.csb child menu/no_such_button", "has no child \"menu/no_such_button\""},
        {"layout scene_home.csb child menu/menu_start sprite", "is a button, not a sprite"},
        {"layout scene_home.csb animation dancing", "has no animation \"dancing\""},
        {"file sound/missing.mp3", "sound/missing.mp3 is not found"},
        {"frame home.plist no_frame.png", "has no frame no_frame.png"},
        {"layout missing.csb animation entering", "missing.csb is missing"},
        {"lay out", "not understood"},
    };
    for (const Case& c : cases) {
        CheckRun run = runCheck(std::string(c.line) + "\n");
        EXPECT_NE(run.status, 0) << c.line;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.line << "\n" << run.output;
        // A message starts with the table's path and line number; the table has one line, so the
        // path's .txt is followed by 1.
        EXPECT_NE(run.output.find(".txt:1: "), std::string::npos) << run.output;
    }
}

TEST(AssetCheck, FailsOnADictionaryNamingAFrameNoSheetHolds) {
    std::string plist = ::testing::TempDir() + "asset_check_dictionary_" + std::to_string(getpid()) + ".xml";
    std::ofstream(plist) << "<plist version=\"1.0\"><dict><key>parts</key><array>"
                            "<string>home_gear.png</string><string>background.jpg</string>"
                            "<string>gear_missing.png</string><string>plain words</string>"
                            "</array></dict></plist>";
    CheckRun run = runCheck("dictionary " + plist + "\n");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("names gear_missing.png, which is neither a file nor a sheet frame"), std::string::npos)
        << run.output;
    // The two good entries must not be mentioned at all: a nonzero status alone would not show
    // that they were accepted.
    EXPECT_EQ(run.output.find("home_gear.png"), std::string::npos) << run.output;   // a frame of home.plist
    EXPECT_EQ(run.output.find("background.jpg"), std::string::npos) << run.output;  // a file
}

TEST(AssetCheck, ChecksDictionaryKeysAndTheFramesAPatternGives) {
    std::string plist = ::testing::TempDir() + "asset_check_patterns_" + std::to_string(getpid()) + ".xml";
    std::ofstream(plist) << "<plist version=\"1.0\"><dict>"
                            "<key>sheet</key><string>plane_bullets.plist</string>"
                            "<key>other_sheet</key><string>plane_effects.plist</string>"
                            "<key>good</key><string>bullet_%02d.png</string>"
                            "<key>unpadded</key><string>bullet_%d.png</string>"
                            "<key>two</key><string>bullet_%d_%d.png</string>"
                            "<key>text</key><string>bullet_%s.png</string>"
                            "<key>one</key><integer>1</integer><key>four</key><integer>4</integer>"
                            "<key>five</key><integer>5</integer>"
                            "</dict></plist>";
    // A frames line names keys, not values: sheet gives plane_bullets.plist, good gives
    // bullet_%02d.png, and one and four give the range 1 to 4, so bullet_01.png to bullet_04.png
    // must be in the sheet.
    EXPECT_EQ(runCheck("keys " + plist + " sheet good one four\n" + "frames " + plist + " sheet good one four\n").status, 0);
    struct Case { std::string line; const char* message; };
    // Going up to five asks for bullet_05.png, which the sheet lacks, and the unpadded pattern
    // turns 1 into bullet_1.png. The order four, one is a range from 4 down to 1, which is
    // reported as empty instead of passing with nothing checked.
    const Case cases[] = {
        {"keys " + plist + " sheet no_such_key", "has no key \"no_such_key\""},
        {"frames " + plist + " sheet good one five", "sheet plane_bullets.plist has no frame bullet_05.png"},
        {"frames " + plist + " sheet unpadded one four", "has no frame bullet_1.png"},
        {"frames " + plist + " other_sheet good one four", "plane_effects.plist has no frame bullet_01.png"},
        {"frames " + plist + " sheet two one four", "is not a pattern with one integer conversion"},
        {"frames " + plist + " sheet text one four", "is not a pattern with one integer conversion"},
        {"frames " + plist + " sheet good four one", "gives no frames"},
        {"frames " + plist + " sheet good one missing", "lacks one of"},
    };
    for (const Case& c : cases) {
        CheckRun run = runCheck(c.line + "\n");
        EXPECT_NE(run.status, 0) << c.line;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.line << "\n" << run.output;
    }
}

}  // namespace
