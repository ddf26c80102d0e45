/*
 * Checks how FileUtils turns names into paths and how it reads, writes and removes files. Each
 * test starts with a fresh instance, a temporary root and the game's seven folders; a name is
 * tried at the root first and then in the folders in order. Answers are remembered, misses
 * included, so a file put on disk by TempDir can go unnoticed while one written through FileUtils
 * is seen, and the caching tests depend on that difference. The write tests also count what is
 * left on disk, to catch stray temporary files.
 */
#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using bb::FileUtils;

namespace {

// The game's own search order, under a throw-away resource root.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setResourceRoot(root.path());
        for (const char* dir : {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"})
            files->addSearchPath(dir);
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempDir root;
    // Points at the singleton and dangles once destroyInstance has run, so a test that resets the
    // instance must call getInstance again.
    FileUtils* files = nullptr;
};

struct LookupCase {
    const char* label;
    std::vector<const char*> present;  // files that exist under the root
    const char* name;                  // name asked for
    const char* expected;              // path below the root that wins, "" = not found
};

TEST_F(FileUtilsTest, ResolvesNamesFromTheRootThenInSearchOrder) {
    const LookupCase cases[] = {
        {"only in its own folder", {"minigame3/minigame3.xml"}, "minigame3.xml", "minigame3/minigame3.xml"},
        {"an earlier folder wins", {"minigame3/minigame3.xml", "game/minigame3.xml"}, "minigame3.xml", "game/minigame3.xml"},
        {"a later path loses to res", {"minigame1/a.png", "res/a.png"}, "a.png", "res/a.png"},
        {"folder-qualified name from the root", {"sound/pressed.mp3"}, "sound/pressed.mp3", "sound/pressed.mp3"},
        {"the root comes before the search paths", {"b.png", "res/b.png"}, "b.png", "b.png"},
        {"the root's folder before a search path's subfolder", {"sound/x.mp3", "game/sound/x.mp3"}, "sound/x.mp3", "sound/x.mp3"},
        {"only at the root", {"c.png"}, "c.png", "c.png"},
        {"qualified name below a search path", {"game/sub/d.xml"}, "sub/d.xml", "game/sub/d.xml"},
        {"missing everywhere", {"game/other.xml"}, "nothere.xml", ""},
        {"a folder is not a file", {"game/dir/x"}, "dir", ""},
        {"empty name", {}, "", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir fresh;
        // Several cases ask for the same name, such as minigame3.xml, with different files
        // present. Each therefore gets an empty root, and setting it must also drop what was
        // resolved under the previous one.
        files->setResourceRoot(fresh.path());
        for (const char* file : c.present) fresh.write(file, file);
        // Tests the first character: an empty string means that nothing should be found, not that
        // the root itself is expected.
        const std::string expected = *c.expected ? fresh / c.expected : "";
        EXPECT_EQ(files->fullPathForFilename(c.name), expected);
        EXPECT_EQ(files->isFileExist(c.name), !expected.empty());
    }
}

TEST_F(FileUtilsTest, SearchPathsAreResolvedAgainstTheRootAndKeptInOrder) {
    TempDir elsewhere;
    files->addSearchPath(elsewhere.path());        // absolute: used as given
    files->addSearchPath("game");                  // already present: ignored
    const auto& paths = files->getSearchPaths();
    // Seven folders from SetUp and the absolute one; the repeated "game" adds nothing.
    ASSERT_EQ(paths.size(), 8u);
    EXPECT_EQ(paths.front(), root / "game/");
    EXPECT_EQ(paths[6], root / "minigame3/");
    EXPECT_EQ(paths.back(), elsewhere.path());

    elsewhere.write("only_here.txt", "x");
    EXPECT_EQ(files->fullPathForFilename("only_here.txt"), elsewhere / "only_here.txt");

    // Moving the root moves the relative paths with it.
    TempDir other;
    other.write("game/moved.txt", "y");
    files->setResourceRoot(other.path());
    EXPECT_EQ(files->getSearchPaths().front(), other / "game/");
    EXPECT_EQ(files->fullPathForFilename("moved.txt"), other / "game/moved.txt");
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughOnlyWhenTheyExist) {
    TempDir outside;
    const std::string present = outside.write("pic.png", "png");
    EXPECT_EQ(files->fullPathForFilename(present), present);
    EXPECT_TRUE(files->isFileExist(present));
    EXPECT_EQ(files->fullPathForFilename(outside / "absent.png"), "");
    EXPECT_FALSE(files->isFileExist(outside / "absent.png"));
    EXPECT_TRUE(files->isDirectoryExist(outside.path()));
    EXPECT_FALSE(files->isDirectoryExist("game"));  // the root has no folders yet
}

// A miss is remembered (no new disk lookup) until a write through FileUtils could have made
// the file; a file that goes away is seen at once through removeFile.
TEST_F(FileUtilsTest, AFileThatAppearsThroughAWriteOrGoesLaterIsSeen) {
    EXPECT_FALSE(files->isFileExist("late.xml"));
    root.write("minigame2/late.xml", "<x/>");   // behind FileUtils' back: still missing
    EXPECT_FALSE(files->isFileExist("late.xml"));
    // The content is already on disk; what counts is that a write through FileUtils drops the
    // remembered miss.
    EXPECT_TRUE(files->writeStringToFile("<x/>", root / "minigame2/late.xml"));
    EXPECT_TRUE(files->isFileExist("late.xml"));
    root.write("game/late.xml", "<y/>");  // an earlier folder: the cached answer stays until removed
    EXPECT_TRUE(files->removeFile(root / "minigame2/late.xml"));
    // Removing the cached file forces a new lookup, which now reaches the copy in the earlier
    // folder.
    EXPECT_EQ(files->fullPathForFilename("late.xml"), root / "game/late.xml");
    EXPECT_TRUE(files->removeFile(root / "game/late.xml"));
    EXPECT_FALSE(files->isFileExist("late.xml"));
    EXPECT_FALSE(files->removeFile(root / "game/late.xml"));

    // A write elsewhere forgets nothing; forgetMissingFiles looks again for everything.
    EXPECT_FALSE(files->isFileExist("other.xml"));
    root.write("res/other.xml", "<z/>");
    EXPECT_FALSE(files->isFileExist("other.xml"));
    // This file lies in the same folder as other.xml but has another name, so the miss for
    // other.xml stays.
    EXPECT_TRUE(files->writeStringToFile("x", root / "res/unrelated.xml"));
    EXPECT_FALSE(files->isFileExist("other.xml"));
    files->forgetMissingFiles();
    EXPECT_TRUE(files->isFileExist("other.xml"));

    // A new file in an earlier folder, written through FileUtils, takes over at once.
    root.write("minigame3/shadow.xml", "late");
    // Puts the minigame3 path into the cache, so that the write below has an older answer to
    // displace.
    EXPECT_EQ(files->fullPathForFilename("shadow.xml"), root / "minigame3/shadow.xml");
    EXPECT_TRUE(files->writeStringToFile("early", root / "game/shadow.xml"));
    EXPECT_EQ(files->getStringFromFile("shadow.xml"), "early");
}

// One failure, one log line: asking again for the same missing name stays quiet, until a
// write could have made it.
TEST_F(FileUtilsTest, AMissingFileIsLoggedOncePerName) {
    std::vector<std::string> lines;
    bb::setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 3; ++i) {
        // Three passes of three reads make nine failures but only two lines: the first two reads
        // share one name, and the absolute path counts as another.
        EXPECT_TRUE(files->getDataFromFile("gone.bin").empty());
        EXPECT_TRUE(files->getValueMapFromFile("gone.bin").empty());
        EXPECT_TRUE(files->getDataFromFile(root / "gone.bin").empty());
    }
    EXPECT_EQ(lines.size(), 2u) << "the name and the absolute path, once each";
    // After the write and the removal the file is missing again, yet the write has cleared the
    // record of the earlier failure, so the next read logs a third line.
    EXPECT_TRUE(files->writeStringToFile("", root / "gone.bin"));
    EXPECT_TRUE(files->removeFile(root / "gone.bin"));
    EXPECT_TRUE(files->getDataFromFile("gone.bin").empty());
    EXPECT_EQ(lines.size(), 3u) << "a write made it worth looking (and telling) again";
    bb::setLogSink(nullptr);
}

TEST_F(FileUtilsTest, ReadsTextAndBytesExactly) {
    // The length is given because the zero byte would otherwise end the string after its first
    // character.
    const std::string binary("a\0b\r\n\xff", 6);
    root.write("res/blob.bin", binary);
    root.write("game/text.txt", "line one\nline two");
    EXPECT_EQ(files->getStringFromFile("text.txt"), "line one\nline two");
    const std::vector<uint8_t> bytes = files->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);

    root.write("res/empty.txt", "");
    // An empty file and a missing one both read as an empty string, so only isFileExist tells them
    // apart.
    EXPECT_TRUE(files->isFileExist("empty.txt"));
    EXPECT_EQ(files->getStringFromFile("empty.txt"), "");
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("missing.bin").empty());
}

TEST_F(FileUtilsTest, WritesReplaceTheFileAndLeaveNoTemporaryBehind) {
    TempDir out;
    const std::string target = out / "morphbot.json";
    ASSERT_TRUE(files->writeStringToFile("old", target));
    ASSERT_TRUE(files->writeStringToFile("new content", target));
    EXPECT_EQ(out.read("morphbot.json"), "new content");

    const std::vector<uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(files->writeDataToFile(bytes, out / "pic.png"));
    EXPECT_EQ(files->getDataFromFile(out / "pic.png"), bytes);
    ASSERT_TRUE(files->writeStringToFile("", out / "empty.txt"));
    EXPECT_TRUE(files->isFileExist(out / "empty.txt"));
    // The three are morphbot.json, pic.png and empty.txt, although four writes were made.
    EXPECT_EQ(out.countEntries(), 3u);  // no temporary files left over
}

TEST_F(FileUtilsTest, AWriteThatCannotHappenFailsAndKeepsTheOldFile) {
    TempDir out;
    EXPECT_FALSE(files->writeStringToFile("x", out / "no/such/folder/file.txt"));
    EXPECT_FALSE(files->writeStringToFile("x", out.path()));  // a folder name
    EXPECT_FALSE(files->writeStringToFile("x", ""));
    std::filesystem::create_directory(out / "taken");
    EXPECT_FALSE(files->writeStringToFile("x", out / "taken"));  // a folder is in the way
    EXPECT_TRUE(std::filesystem::is_directory(out / "taken"));
    // Only the folder "taken" remains, so the failed writes left no partial file and did not
    // create the folders no/such/folder.
    EXPECT_EQ(out.countEntries(), 1u);
}

// The runner's dump or screenshot aimed at something that is not a file must not replace it
// with one; a symbolic link to a file is written through and stays a link.
TEST_F(FileUtilsTest, WritesReplaceOnlyRegularFilesAndGoThroughLinks) {
    namespace fs = std::filesystem;
    TempDir out;
    // Nothing reads from this pipe, and opening a pipe for writing normally waits for a reader, so
    // a write that tried it could hang the test.
    ASSERT_EQ(::mkfifo((out / "pipe").c_str(), 0644), 0);
    fs::create_symlink(out / "pipe", out / "link-to-pipe");
    // The target does not exist, and the check after the loop shows that a write does not create
    // it through the link.
    fs::create_symlink(out / "nowhere", out / "dangling");
    std::vector<std::string> logLines;
    bb::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    for (const char* name : {"pipe", "link-to-pipe", "dangling"}) {
        SCOPED_TRACE(name);
        logLines.clear();
        EXPECT_FALSE(files->writeStringToFile("dump", out / name));
        EXPECT_EQ(logLines.size(), 1u);
    }
    bb::setLogSink(nullptr);
    EXPECT_TRUE(fs::is_fifo(out / "pipe"));
    EXPECT_TRUE(fs::is_symlink(out / "link-to-pipe"));
    EXPECT_TRUE(fs::is_symlink(out / "dangling"));
    EXPECT_FALSE(fs::exists(out / "nowhere"));

    fs::create_directory(out / "real");
    ASSERT_TRUE(files->writeStringToFile("old", out / "real/shot.png"));
    fs::create_symlink(out / "real/shot.png", out / "shot.png");
    ASSERT_TRUE(files->writeStringToFile("new", out / "shot.png"));
    // Renaming a new file onto the link would leave a regular file here, so the link has to be
    // followed before anything is replaced.
    EXPECT_TRUE(fs::is_symlink(out / "shot.png"));
    EXPECT_EQ(out.read("real/shot.png"), "new");
    // The pipe, the three links, the folder "real" and the shot.png inside it: the count includes
    // what lies in subfolders.
    EXPECT_EQ(out.countEntries(), 6u);   // no temporary file left in either folder
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgAndOverride) {
    TempDir data;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The pointer from getenv may stop being valid once setenv changes the variable, so the value
    // is copied first. Afterwards saved serves only to tell whether the variable was set at all.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", (data / "xdg").c_str(), 1);
    // Remade after the variable has changed, so that no path from the old environment is carried
    // along. From here on files points at a destroyed object, and the test goes through
    // getInstance instead.
    FileUtils::destroyInstance();
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(writable, data / "xdg/boltbrawl/");
    EXPECT_TRUE(std::filesystem::is_directory(writable));
    // A variable that was not set is removed again rather than left empty, so that later tests in
    // this process see the environment as it was.
    saved ? ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");

    FileUtils::getInstance()->setWritablePath(data / "override");
    // The override was given without a trailing slash and comes back with one.
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), data / "override/");
    EXPECT_TRUE(std::filesystem::is_directory(data / "override"));
}

}  // namespace
