#include "app/RunnerVerbs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The first cell of each row of docs/runner.md's table of commands, backticks dropped and
// escaped bars unescaped: "`tap X Y` / `tap NAME`" reads "tap X Y / tap NAME".
std::vector<std::string> documentedForms() {
    std::ifstream doc(std::string(BOLTBRAWL_SOURCE_DIR) + "/docs/runner.md");
    std::vector<std::string> forms;
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| command | what it does |", 0) == 0) inTable = true;
        else if (inTable && line.rfind("|", 0) != 0) break;
        else if (inTable && line.rfind("| `", 0) == 0) {
            std::string cell;
            for (size_t i = 2; i < line.size() && line.compare(i, 3, " | ") != 0; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') continue;
                if (line[i] != '`') cell += line[i];
            }
            forms.push_back(cell);
        }
    }
    return forms;
}

// The document lists every verb the runner knows, in the table's order, each with every form
// the parser reads, and no verb the runner does not know.
TEST(RunnerVerbs, TheDocumentListsEveryVerbWithItsUsage) {
    std::vector<std::string> usages;
    for (const RunnerVerb& verb : RunnerVerb::all()) usages.push_back(verb.usage);
    EXPECT_EQ(documentedForms(), usages);
}

// Each verb has one row, found by its word, and every form of its usage begins with that word.
TEST(RunnerVerbs, EachVerbHasOneRowAndItsUsageBeginsWithIt) {
    for (const RunnerVerb& verb : RunnerVerb::all()) {
        SCOPED_TRACE(verb.verb);
        EXPECT_EQ(RunnerVerb::find(verb.verb), &verb);
        std::istringstream forms(verb.usage);
        for (std::string form; std::getline(forms, form, '/');) {
            std::istringstream words(form);
            std::string first;
            words >> first;
            EXPECT_EQ(first, verb.verb) << form;
        }
    }
    EXPECT_EQ(RunnerVerb::find("fly"), nullptr);
}

}  // namespace
