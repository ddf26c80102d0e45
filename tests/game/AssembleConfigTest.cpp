// Reading a model file: the preview, the steps in order, and every way a file can be unusable.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assemble/AssembleConfig.h"
#include "engine/core/Log.h"
#include "tests/game/GameFixture.h"

namespace {

// Wraps a body in the XML header and the plist root, so a test writes out just the dictionary it
// is about. The body goes in unescaped and unchecked.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// One element of the assemble_layer array: a dictionary whose single key, name, holds the layout
// file.
std::string step(const std::string& name) { return "<dict><key>name</key><string>" + name + "</string></dict>"; }

class AssembleConfigTest : public GameFixture {
protected:
    // Each call takes a new number, so the files of one test never overwrite each other. The
    // stream is a temporary: it is flushed and closed at the end of its statement, before the path
    // is handed to a reader.
    std::string writeModel(const std::string& text) {
        std::string path = tempDir() + "/model_" + std::to_string(counter_++) + ".xml";
        std::ofstream(path) << text;
        return path;
    }
    // Starts at 0 in each test, because gtest builds a new fixture object for every one.
    int counter_ = 0;
};

TEST_F(AssembleConfigTest, StepsComeOutInFileOrderAndTheIndexCountsThem) {
    // The key after the array is one the model does not use; it must not disturb the steps read
    // before it.
    std::string file = writeModel(plist(
        "<dict><key>preview_layer</key><string>p.csb</string><key>assemble_layer</key><array>" +
        step("a.csb") + step("b.csb") + step("a.csb") + "</array><key>other</key><integer>7</integer></dict>"));
    AssembleConfig* config = AssembleConfig::initConfig(file.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getPreview(), "p.csb");
    // The index counts the steps handed out so far: 0 before the first, then the 1-based number of
    // the step just returned.
    EXPECT_EQ(config->getCurStepIndex(), 0);
    std::vector<std::string> got;
    std::vector<int> indices;
    while (config->hasMoreStep()) {
        // The returned pointer is copied into a std::string, which must not be built from null, so
        // hasMoreStep() has to be asked first.
        got.push_back(config->getNextStep());
        indices.push_back(config->getCurStepIndex());
    }
    // The same layout twice is two steps of its own.
    EXPECT_EQ(got, (std::vector<std::string>{"a.csb", "b.csb", "a.csb"}));
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3}));
    // Asking past the end gives null and leaves the index at 3 instead of counting on.
    EXPECT_EQ(config->getNextStep(), nullptr);
    EXPECT_EQ(config->getCurStepIndex(), 3);
    EXPECT_FALSE(config->hasMoreStep());
    // The caller owns what initConfig returns and has to delete it.
    delete config;
}

TEST_F(AssembleConfigTest, EmptyStepEntriesAreSkipped) {
    // Both spellings of an empty dictionary, one before the first step and one between the two, so
    // skipping must keep the order of the rest.
    std::string file = writeModel(plist(
        "<dict><key>preview_layer</key><string>p.csb</string><key>assemble_layer</key><array>"
        "<dict/>" + step("A.csb") + "<dict></dict>" + step("B.csb") + "</array></dict>"));
    AssembleConfig* config = AssembleConfig::initConfig(file.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getStep(), (std::vector<std::string>{"A.csb", "B.csb"}));
    delete config;
}

// An element that is not a dictionary reads as an empty one: skipped, with one log line for
// the file however many there are, and the rest of the model still loads.
TEST_F(AssembleConfigTest, ElementsThatAreNotDictionariesAreSkippedWithOneLogLine) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it must be gone before this test returns.
    bb::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // Four elements of the wrong type (string, integer, array, true) stand around two good steps,
    // yet one log line is expected, not four.
    std::string file = writeModel(plist(
        "<dict><key>preview_layer</key><string>p.csb</string><key>assemble_layer</key><array>"
        "<string>x.csb</string>" + step("A.csb") + "<integer>2</integer><array/>" + step("B.csb") +
        "<true/></array></dict>"));
    AssembleConfig* config = AssembleConfig::initConfig(file.c_str());
    // Taken out before the first ASSERT: a failed ASSERT leaves the function at once and would
    // leave the sink pointing at a dead vector.
    bb::setLogSink(nullptr);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getStep(), (std::vector<std::string>{"A.csb", "B.csb"}));
    // Stops the test here on a wrong count, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a dictionary"), std::string::npos) << lines[0];
    delete config;
}

TEST_F(AssembleConfigTest, UnusableFilesGiveNoModel) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The valid preview entry, shared so that a case using it fails for its assemble_layer alone.
    const std::string preview = "<key>preview_layer</key><string>p.csb</string>";
    // An empty step is skipped, but a filled one without a name spoils the whole file, even beside
    // the good a.csb. A list with nothing left after skipping counts as no model too.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"empty dictionary", plist("<dict/>")},
        {"malformed xml", "<plist><dict><key>preview_layer</key><string>p.csb</dict>"},
        {"no preview_layer", plist("<dict><key>assemble_layer</key><array>" + step("a.csb") + "</array></dict>")},
        {"no assemble_layer", plist("<dict>" + preview + "</dict>")},
        {"assemble_layer not an array", plist("<dict>" + preview + "<key>assemble_layer</key><string>a.csb</string></dict>")},
        {"empty assemble_layer", plist("<dict>" + preview + "<key>assemble_layer</key><array/></dict>")},
        {"only empty steps", plist("<dict>" + preview + "<key>assemble_layer</key><array><dict/><dict/></array></dict>")},
        {"a step without name", plist("<dict>" + preview + "<key>assemble_layer</key><array>" + step("a.csb") +
                                      "<dict><key>title</key><string>x</string></dict></array></dict>")},
        {"only elements that are not dictionaries",
         plist("<dict>" + preview + "<key>assemble_layer</key><array><string>b.csb</string><integer>3</integer>"
               "</array></dict>")},
    };
    for (const Case& c : cases) {
        std::string file = writeModel(c.text);
        EXPECT_EQ(AssembleConfig::initConfig(file.c_str()), nullptr) << c.what;
    }
    EXPECT_EQ(AssembleConfig::initConfig((tempDir() + "/missing.xml").c_str()), nullptr) << "missing file";
    EXPECT_EQ(AssembleConfig::initConfig(nullptr), nullptr) << "no file name";
}

TEST_F(AssembleConfigTest, TheGameModelsLoadThroughTheSearchPaths) {
    // These names are relative and are not joined to tempDir(), so they are found only if the
    // search paths lead to the game's own files.
    for (const char* file : {"equipments/sjl.xml", "equipments/sjlr.xml", "equipments/sjlp.xml", "equipments/five2one.xml"}) {
        AssembleConfig* config = AssembleConfig::initConfig(file);
        ASSERT_NE(config, nullptr) << file;
        EXPECT_GE(config->getStep().size(), 3u) << file;
        delete config;
    }
}

}  // namespace
